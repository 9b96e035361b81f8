#pragma once
// Turns the loaded settings record into the engine's inputs, and finds the
// values a hand-edited file may hold that no figure can be built from.
#include <string>
#include <vector>

#include "engine/schedule.h"
#include "settings/config.h"

namespace coinlark {

// Keys whose values cannot be used: a time that is not a text in "HH:MM"
// form, an amount that is not a number, not finite, or so large that a
// figure of the widget would overflow, and any of the six keys whose value
// the reader kept as the file's text (a number beyond a double, a string
// with half a surrogate pair).
std::vector<std::string> unusable_keys(const Config& cfg);

// Replaces each named key's value by its default, keeping its place.
void reset_to_defaults(Config& cfg, const std::vector<std::string>& keys);

// The salary and times as the engine takes them. A mode that is not a text
// counts as monthly. Throws std::invalid_argument when the amount is not a
// number or a time is not a text.
PayInputs pay_inputs(const Config& cfg);

}  // namespace coinlark
