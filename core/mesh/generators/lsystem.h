#pragma once

#include <string_view>

#include "core/mesh/generators/shape.h"

namespace tvc {

/// Grows tubes of `slices` sides (at least 3) by steering a turtle. The program is words between white space,
/// and runs from its start to its first `rule`:
///
///     rule NAME[.WEIGHT]   begins a rule; the weight is a whole number, 1 by default
///     call NAME            runs one of the rules of that name, drawn by weight, on a copy of the turtle; calls
///                          nested deeper than `maximum_depth` do nothing
///     shape tube           a tube of radius 1 from the turtle to one unit along its z axis
///     shape connect        the same, but starting at the end of the turtle's previous tube
///     rx ry rz NUMBER      turns clockwise about one of the turtle's axes, in degrees
///     tx ty tz NUMBER      moves along one of them
///     sx sy sz sa NUMBER   scales one of them, or all
///
/// A number's minus sign may stand apart ("rx - 15"). The same program always gives the same shape. One that is
/// malformed, or that grows beyond a million points or ten million steps, is logged and gives no shape.
Shape grow_lsystem(std::string_view program, int slices, int maximum_depth);

}  // namespace tvc
