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

/// The most steps that the validator may take to give the ids of a module names of their own for its messages. It
/// names each type, constant and debug name, and tells apart the ids that would share a name by trying one suffix
/// after another from the first: its time grows with the square of the ids that share one, and 5000 take it three
/// and a half seconds.
inline constexpr std::uint64_t kMostNamingSteps = std::uint64_t{1} << 22;

/// Why the ids of `words` would take the validator too long to name: the pairs of ids that would share a name come
/// to more than kMostNamingSteps, or the names that it makes of types and constants, each of which holds the names of
/// the types that it is made of, to more than 16 MiB (arrays of arrays nested a thousand deep). Ids share a name where
/// their debug names are the same but for the characters that names cannot hold, and where they are types or
/// constants declared alike. Nothing for a module that it names in time, or that cannot be read.
std::optional<std::string> naming_fault(std::span<const std::uint32_t> words);

}  // namespace tvc::spirv
