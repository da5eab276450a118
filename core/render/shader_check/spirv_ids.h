#pragma once

// A module's header gives a bound for its ids, and readers and drivers set aside room for each id below it: a module
// of a few hundred bytes whose one constant has the id 4,194,302 made each of them take a quarter of a gigabyte.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tvc::spirv {

/// The module `words` with its ids numbered again from 1 in the order in which they first appear, and its bound
/// the least that holds them, where its bound is more than its words could define (an id takes an instruction of
/// two words at least). Nothing where it is not, and nothing for a module that the validator is to refuse as it
/// stands: one that cannot be read or is not of this machine's byte order, whose bound is past the validator's
/// most, or that uses an id not below its bound. Everything but the ids stays as it is.
std::optional<std::vector<std::uint32_t>> compacted_ids(std::span<const std::uint32_t> words);

}  // namespace tvc::spirv
