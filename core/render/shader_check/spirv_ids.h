#pragma once

// A module's header gives a bound for its ids, and readers and drivers set aside room for each id below it: a module
// of a few hundred bytes whose one constant has the id 4,194,302 made each of them take a quarter of a gigabyte.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tvc::spirv {

/// The module `words` with its ids numbered again from 1 in the order in which they first appear, and its bound
/// the least that holds them, where its bound is more than its words could define (an id takes an instruction of
/// two words at least). Nothing where it is not, and nothing for a module that the validator is to refuse as it
/// stands: one that cannot be read or is not of this machine's byte order, whose bound is past the validator's
/// most, or that uses an id not below its bound. Everything but the ids stays as it is.
std::optional<std::vector<std::uint32_t>> compacted_ids(std::span<const std::uint32_t> words);

/// `words` in this machine's byte order: as they are, or swapped into `swapped` where the module is of the other order,
/// which the validator and the optimiser read as well.
std::span<const std::uint32_t> in_machine_order(std::span<const std::uint32_t> words,
                                                std::vector<std::uint32_t>& swapped);

/// How deep a module's types may nest: arrays of arrays, structures of structures and the like. The optimiser's
/// folding follows every level of a type for each constant and access of it, and its time grows faster than the
/// depth: arrays nested 1,000 deep take it a tenth of a second, 4,000 deep three seconds and 100,000 past a minute.
inline constexpr std::uint64_t kMostTypeDepth = 1024;

/// Why the types of `words` nest deeper than kMostTypeDepth, where a type made of no other is 1 deep. Nothing for a
/// module whose types nest less deep, or that cannot be read.
std::optional<std::string> type_depth_fault(std::span<const std::uint32_t> words);

}  // namespace tvc::spirv
