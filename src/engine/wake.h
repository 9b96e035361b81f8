#pragma once
// When the card next needs a refresh. Rather than recompute every 100 ms,
// the refresh tick sleeps until the first moment anything it shows changes.
#include <chrono>

#include "engine/moment.h"
#include "engine/schedule.h"

namespace coinlark {

// What the window has on screen: the whole card; the card with its amounts
// hidden, where only the clock, the day's part, the countdown, the
// percentage, the bar, the month's hours and the date still change; or the
// mini strip, whose only figure is today's amount. (The strip with its
// amount hidden shows nothing that changes: it needs no wake at all.)
enum class Form { card, strip, masked_card };

// Whether the form shows the clock, whose every second is a change.
constexpr bool shows_clock(Form form) noexcept { return form != Form::strip; }

// The earliest moment after `now` at which make_tick_view(s, ·) gives any
// other text, status or pct label, or a bar `bar_width` pixels wide gets
// another fill, than at `now`; in the strip, another mini amount; in the
// masked card, any of these but the amounts. The fill is trunc(bar_width * pct
// / 100) as the window draws it, so pass the width it draws with (its fallback before layout
// included). Exact to the microsecond: never later than the first change, so no figure is shown
// stale, and never earlier, so no tick is wasted. For the card it is at most the next whole
// second, where the clock turns. The strip shows no clock: for it, at most the next whole minute,
// where the day's part may change; only there may its amount be the same at the moment returned.
//
// Some figures change every microsecond (a very large salary, or the
// countdown just after a whole second); waking for each would spin. A caller
// waits at least its usual pace after a tick, as next_tick_delay does.
Moment next_view_change(const Schedule& s, Moment now, int bar_width, Form form = Form::card);

// How long a tick at `now` may sleep: until next_view_change, but no less
// than `min_gap`, so the old 100 ms beat stays the fastest pace. Every change
// is shown less than `min_gap` after it happens, as the beat shows it, and
// changes that fall that close together are shown by one tick at the last
// of them: two amounts that each step five times a second out of step wake
// the program five times, not ten. A change less than `min_gap` before the
// clock's next turn waits for that turn, so the new second is shown the
// moment it starts; the strip, which shows no clock, waits for no turn. A
// timer coarser than a microsecond must round this up,
// and must not fire early: a tick that wakes just before the change shows
// nothing new and then sleeps another `min_gap`.
std::chrono::microseconds next_tick_delay(
    const Schedule& s, Moment now, int bar_width,
    std::chrono::microseconds min_gap = std::chrono::milliseconds{100}, Form form = Form::card);

}  // namespace coinlark
