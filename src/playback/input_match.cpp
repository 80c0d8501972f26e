/*
 * Turns two timelines of held states into lists of input changes and pairs them up to judge an
 * attempt. InputsOf compares neighbouring states to make each list, in tick order. MatchInputs
 * then finds one shift for the whole attempt, splits both lists by channel and lets AlignChannel
 * fill a shared table from reference index to attempt index. The rows, verdicts and counts are
 * read from that table, and what the table leaves unused in the attempt becomes extra rows.
 */
#include "playback/input_match.h"

#include <algorithm>
#include <utility>

namespace {

// A change between two values out of range, say 0 to 10, reads as 5 to 5 and so makes no input.
uint32_t Lever(uint32_t lever) {
    return lever >= 1 && lever <= 9 ? lever : 5;
}

constexpr int kButtons = 32;

// The changes from one state to the next at `tick`: the lever, then releases, then presses.
void Changes(uint64_t tick, uint32_t lever0, uint32_t buttons0, uint32_t lever, uint32_t buttons,
             bool closing, std::vector<TimedInput>& out) {
    if (lever != lever0) out.push_back({tick, InputKind::kLever, lever, lever, closing});
    for (uint32_t b = 0; b < kButtons; ++b) {
        const uint32_t bit = 1u << b;
        if ((buttons0 & bit) && !(buttons & bit))
            out.push_back({tick, InputKind::kRelease, b, lever, closing});
    }
    for (uint32_t b = 0; b < kButtons; ++b) {
        const uint32_t bit = 1u << b;
        if (!(buttons0 & bit) && (buttons & bit))
            out.push_back({tick, InputKind::kPress, b, lever, closing});
    }
}

// The channel an input is aligned in: the lever's, or its button's.
int Channel(const TimedInput& input) {
    // A button's presses and releases share a channel, so their order is kept: button 3 is channel
    // 4 for both. The remainder keeps the channel within 1 to 32 whatever the value; pairs still
    // compares the whole value.
    return input.kind == InputKind::kLever ? 0 : 1 + static_cast<int>(input.value % kButtons);
}

// Aligns one channel's inputs (indices into the whole lists) and records the matches.
struct Score {
    int64_t matches = 0;
    int64_t ticks = 0;  // apart, in all
    // Less means worse, so std::max picks more matches first and fewer ticks apart second: 2
    // matches 40 ticks apart beat 1 match 0 apart, but lose to 2 matches 9 apart.
    bool operator<(const Score& other) const {
        return matches != other.matches ? matches < other.matches : ticks > other.ticks;
    }
};

// Fills a table of best scores over prefixes of both lists, then walks it backwards to recover the
// pairs. Matches never cross: a later reference input gets a later attempt input.
void AlignChannel(const std::vector<TimedInput>& reference, const std::vector<InputSlack>& slack,
                  const std::vector<TimedInput>& attempt, const std::vector<int>& r,
                  const std::vector<int>& a, int64_t shift, std::vector<int>& matchOf) {
    const size_t n = r.size(), m = a.size();
    if (n == 0 || m == 0) return;
    // The offset of a possible match, or false.
    auto pairs = [&](size_t i, size_t j, int64_t& offset) {
        const TimedInput& ref = reference[static_cast<size_t>(r[i])];
        const TimedInput& att = attempt[static_cast<size_t>(a[j])];
        if (ref.kind != att.kind || ref.value != att.value) return false;
        // Signed, as the shift may be negative: attempt tick 130 with shift -20 against reference
        // tick 100 gives 10, ten ticks late.
        offset = static_cast<int64_t>(att.tick) + shift - static_cast<int64_t>(ref.tick);
        // A closing input matches at any distance and adds no ticks, so it cannot outweigh the
        // closeness of judged matches.
        if (ref.closing) {
            offset = 0;
            return true;
        }
        const size_t k = static_cast<size_t>(r[i]);
        const InputSlack s = k < slack.size() ? slack[k] : InputSlack{};
        // The reach is added to the slack: with late 3, an offset of 33 still pairs and 34 does
        // not.
        return offset <= static_cast<int64_t>(s.late) + kMatchReach &&
               -offset <= static_cast<int64_t>(s.early) + kMatchReach;
    };
    // at(i, j) is the best score of the first i reference and first j attempt inputs. Row 0 and
    // column 0 stay zero, since an empty prefix matches nothing.
    std::vector<Score> best((n + 1) * (m + 1));
    auto at = [&](size_t i, size_t j) -> Score& { return best[i * (m + 1) + j]; };
    for (size_t i = 1; i <= n; ++i) {
        for (size_t j = 1; j <= m; ++j) {
            Score s = std::max(at(i - 1, j), at(i, j - 1));
            int64_t offset = 0;
            if (pairs(i - 1, j - 1, offset)) {
                Score matched = at(i - 1, j - 1);
                ++matched.matches;
                matched.ticks += offset < 0 ? -offset : offset;
                s = std::max(s, matched);
            }
            at(i, j) = s;
        }
    }
    // Back from the end, preferring a match where it scores as well.
    for (size_t i = n, j = m; i > 0 && j > 0;) {
        int64_t offset = 0;
        if (pairs(i - 1, j - 1, offset)) {
            Score matched = at(i - 1, j - 1);
            ++matched.matches;
            matched.ticks += offset < 0 ? -offset : offset;
            // Score has only a less-than, so equality is neither being less than the other.
            if (!(matched < at(i, j)) && !(at(i, j) < matched)) {
                matchOf[static_cast<size_t>(r[i - 1])] = a[j - 1];
                --i;
                --j;
                continue;
            }
        }
        // Dropping the reference input loses nothing here, so it stays unmatched; otherwise the
        // score came from dropping the attempt input.
        if (!(at(i - 1, j) < at(i, j)))
            --i;
        else
            --j;
    }
}

}  // namespace

std::vector<TimedInput> InputsOf(const HeldTimeline& timeline, bool closing) {
    std::vector<TimedInput> out;
    uint32_t lever = 5, buttons = 0;
    for (size_t k = 0; k < timeline.runs.size(); ++k) {
        const HeldRun& run = timeline.runs[k];
        const uint64_t until =
            k + 1 < timeline.runs.size() ? timeline.runs[k + 1].tick : timeline.end;
        // Skipped before lever and buttons are updated, so the next run is compared with the last
        // state that lasted. With runs of lever 6 and lever 2 both at tick 5, only the move to 2
        // is reported.
        if (until <= run.tick) continue;
        const uint32_t nextLever = Lever(run.lever);
        Changes(run.tick, lever, buttons, nextLever, run.buttons, false, out);
        lever = nextLever;
        buttons = run.buttons;
    }
    if (closing) Changes(timeline.end, lever, buttons, 5, 0, true, out);
    return out;
}

InputMatch MatchInputs(const std::vector<TimedInput>& reference,
                       const std::vector<InputSlack>& slack,
                       const std::vector<TimedInput>& attempt) {
    InputMatch match;
    const auto firstJudged = std::find_if(reference.begin(), reference.end(),
                                          [](const TimedInput& t) { return !t.closing; });
    if (firstJudged != reference.end() && !attempt.empty()) {
        // The attempt's first input like the reference's first, unless none comes within the
        // reach of its first input: then that one.
        const TimedInput* anchor = &attempt.front();
        for (const TimedInput& t : attempt) {
            // Relies on ascending ticks: with the first input at 10, candidates up to tick 40
            // count.
            if (t.tick > attempt.front().tick + kMatchReach) break;
            if (t.kind == firstJudged->kind && t.value == firstJudged->value) {
                anchor = &t;
                break;
            }
        }
        // Reference tick 5 and anchor tick 12 give -7. The shift stays 0 when either side has
        // nothing to anchor.
        match.shift = static_cast<int64_t>(firstJudged->tick) - static_cast<int64_t>(anchor->tick);
    }
    // Each reference index belongs to one channel, so the calls below never overwrite each other's
    // entries; -1 means unmatched.
    std::vector<int> matchOf(reference.size(), -1);
    for (int channel = 0; channel <= kButtons; ++channel) {
        std::vector<int> r, a;
        for (size_t i = 0; i < reference.size(); ++i)
            if (Channel(reference[i]) == channel) r.push_back(static_cast<int>(i));
        for (size_t j = 0; j < attempt.size(); ++j)
            if (Channel(attempt[j]) == channel) a.push_back(static_cast<int>(j));
        AlignChannel(reference, slack, attempt, r, a, match.shift, matchOf);
    }
    std::vector<bool> used(attempt.size(), false);
    for (size_t i = 0; i < reference.size(); ++i) {
        const int j = matchOf[i];
        // Marked before closing inputs are skipped, or the attempt's own return to idle would be
        // counted as extra.
        if (j >= 0) used[static_cast<size_t>(j)] = true;
        if (reference[i].closing) continue;
        // Without a match the row keeps its defaults: kMissed, attempt -1 and not in.
        MatchedInput row;
        row.reference = static_cast<int>(i);
        row.tick = static_cast<int64_t>(reference[i].tick);
        ++match.total;
        if (j >= 0) {
            row.attempt = j;
            row.offset = static_cast<int64_t>(attempt[static_cast<size_t>(j)].tick) + match.shift -
                         static_cast<int64_t>(reference[i].tick);
            row.verdict = row.offset == 0  ? InputVerdict::kOnTime
                          : row.offset < 0 ? InputVerdict::kEarly
                                           : InputVerdict::kLate;
            const InputSlack s = i < slack.size() ? slack[i] : InputSlack{};
            // Separate from the verdict: with late 4, an offset of 3 is kLate and in, while 10 is
            // kLate and not in.
            row.in = row.offset <= static_cast<int64_t>(s.late) &&
                     -row.offset <= static_cast<int64_t>(s.early);
            if (row.in) ++match.in;
        }
        match.rows.push_back(row);
    }
    for (size_t j = 0; j < attempt.size(); ++j) {
        if (used[j]) continue;
        MatchedInput row;
        row.verdict = InputVerdict::kExtra;
        row.attempt = static_cast<int>(j);
        row.tick = static_cast<int64_t>(attempt[j].tick) + match.shift;
        ++match.extra;
        match.rows.push_back(row);
    }
    // Rows that tie on both tests keep the order they were added in, that of their own input list.
    std::stable_sort(match.rows.begin(), match.rows.end(),
                     [](const MatchedInput& x, const MatchedInput& y) {
                         if (x.tick != y.tick) return x.tick < y.tick;
                         return x.reference >= 0 && y.reference < 0;
                     });
    return match;
}
