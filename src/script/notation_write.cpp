// Writing a game's notation from held states: the moves are found at the presses, each with
// the lever's way since the press before; the gaps between them are said by the separator the
// profile times so, or in frames.
#include <string>
#include <vector>

#include "script/notation.h"

namespace {

struct Written {
    uint64_t first = 0;  // the tick of its first input
    uint64_t press = 0;  // the tick of its buttons (its last direction for a lever alone)
    std::vector<uint8_t> directions;
    std::vector<uint64_t> held;  // how long each direction stayed
    uint16_t panels = 0;
};

const char* TekkenDirection(uint8_t d) {
    static const char* const kNames[] = {"", "d/b", "d", "d/f", "b", "n", "f", "u/b", "u", "u/f"};
    return d <= 9 ? kNames[d] : "";
}

// Directions next to each other on the lever's ring (2 and 3, 6 and 9): a motion that goes on.
bool Neighbours(uint8_t a, uint8_t b) {
    static const uint8_t kRing[] = {1, 2, 3, 6, 9, 8, 7, 4};
    for (size_t i = 0; i < 8; ++i)
        if (kRing[i] == a) return kRing[(i + 1) % 8] == b || kRing[(i + 7) % 8] == b;
    return false;
}

std::string ButtonsText(const GameProfile& p, uint16_t panels) {
    std::string out;
    for (const ProfileButton& b : p.buttons) {
        if (!(panels & (1u << b.panel))) continue;
        if (!out.empty()) out += '+';
        out += std::string(b.name.begin(), b.name.end());
    }
    return out;
}

// The directions as numpad digits: a tap through neutral (6 5 6) as 66, the full circle as
// 360.
std::string Digits(const std::vector<uint8_t>& d) {
    std::string out;
    for (size_t i = 0; i < d.size(); ++i) {
        if (d[i] == 5 && i > 0 && i + 1 < d.size() && d[i - 1] == d[i + 1]) continue;
        out += static_cast<char>('0' + d[i]);
    }
    if (out == "63214789") return "360";
    return out;
}

std::string MoveText(const GameProfile& p, const Written& m, uint32_t chargeTicks) {
    std::string out;
    std::vector<uint8_t> d = m.directions;
    const std::string buttons = ButtonsText(p, m.panels);
    if (p.family == NotationFamily::kTekken) {
        // Neutral needs no word before buttons; the taps one after the other, joined by ','.
        while (!buttons.empty() && !d.empty() && d.back() == 5) d.pop_back();
        for (size_t i = 0; i < d.size(); ++i) {
            if (i) out += ',';
            out += TekkenDirection(d[i]);
        }
        if (!buttons.empty()) out += (out.empty() ? "" : "+") + buttons;
        return out.empty() ? "n" : out;
    }
    // A press well after the lever went up is a move in the air: j.HP, 8j.HP.
    const ProfilePrefix* jump = nullptr;
    for (const ProfilePrefix& pre : p.prefixes)
        if (pre.jump && pre.name == u"j.") jump = &pre;
    if (jump && !buttons.empty() && d.size() == 1 && d[0] >= 7 && m.held[0] >= 10) {
        if (d[0] != jump->direction) out += static_cast<char>('0' + d[0]);
        return out + "j." + buttons;
    }
    if (d.size() > 1 && m.held[0] >= chargeTicks) {
        out += "[" + std::string(1, static_cast<char>('0' + d[0])) + "]" +
               std::to_string(m.held[0]) + "f ";
        d.erase(d.begin());
    }
    out += Digits(d);
    return out + buttons;
}

}  // namespace

std::string NotateStates(const GameProfile& profile, const std::vector<HeldState>& states,
                         uint16_t& unnamed) {
    const ProfileTimings& t = profile.timings;
    constexpr uint32_t kChargeTicks = 20;  // a direction held this long before the rest
    constexpr uint64_t kPause = 10;        // a lever that rests this long is a move of its own
    uint16_t named = 0;
    for (const ProfileButton& b : profile.buttons) named |= static_cast<uint16_t>(1u << b.panel);
    unnamed = 0;
    std::vector<Written> moves;
    Written motion;
    bool inMotion = false;
    uint64_t tick = 0, leverSince = 0;
    uint8_t lever = 5;
    uint16_t buttons = 0;
    auto endMotionAsMove = [&](uint64_t at) {
        if (!inMotion) return;
        motion.held.back() = at - leverSince;
        motion.press = leverSince;
        moves.push_back(motion);
        motion = Written{};
        inMotion = false;
    };
    for (const HeldState& s : states) {
        if (s.lever != lever) {
            if (inMotion && tick - leverSince >= kPause &&
                !(motion.directions.size() == 1 && tick - leverSince >= kChargeTicks &&
                  motion.directions[0] != 5))
                endMotionAsMove(tick);
            if (inMotion) motion.held.back() = tick - leverSince;
            if (!(s.lever == 5 && !inMotion)) {
                if (!inMotion) {
                    motion.first = tick;
                    // A direction held on from the press before starts this motion too:
                    // 2MP > 236HP leaves the lever at 2, and 3 6 come after.
                    if (lever != 5 && !moves.empty() && moves.back().press >= leverSince &&
                        Neighbours(lever, s.lever)) {
                        motion.first = tick > t.step ? tick - t.step : 0;
                        if (motion.first < moves.back().press) motion.first = moves.back().press;
                        motion.directions.push_back(lever);
                        motion.held.push_back(tick - motion.first);
                    }
                }
                inMotion = true;
                motion.directions.push_back(s.lever);
                motion.held.push_back(0);
            }
            lever = s.lever;
            leverSince = tick;
        }
        const uint16_t pressed = static_cast<uint16_t>(s.buttons & ~buttons);
        unnamed = static_cast<uint16_t>(unnamed | (pressed & ~named));
        if (pressed & named) {
            // A lever that rested a while before the press: its way first, then the press
            // (landing at 2, then 2HP), unless the rest is a jump's time in the air.
            const bool air = profile.family == NotationFamily::kNumpad && lever >= 7;
            if (inMotion && !air && tick - leverSince >= kPause) {
                endMotionAsMove(tick);
                motion.first = tick;
                motion.directions.push_back(lever);
                motion.held.push_back(0);
                inMotion = true;
            }
            if (!inMotion) {
                motion.first = tick;
                motion.directions.push_back(lever);
                motion.held.push_back(0);
            }
            motion.held.back() = tick - leverSince;
            motion.press = tick;
            motion.panels = static_cast<uint16_t>(pressed & named);
            moves.push_back(motion);
            motion = Written{};
            inMotion = false;
        }
        buttons = s.buttons;
        tick += s.ticks;
    }
    endMotionAsMove(tick);

    std::string out;
    for (size_t i = 0; i < moves.size(); ++i) {
        if (i > 0) {
            const uint64_t gap = moves[i].first - moves[i - 1].press;
            const bool tekken = profile.family == NotationFamily::kTekken;
            if (gap == t.link) {
                out += ", ";
            } else if (gap == t.cancel && !tekken) {
                out += " > ";
            } else if (gap == t.chain) {
                out += "~";
            } else {
                out += " " + std::to_string(gap) + "f ";
            }
        }
        out += MoveText(profile, moves[i], kChargeTicks);
    }
    return out;
}
