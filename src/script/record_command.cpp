#include "script/record_command.h"

#include <algorithm>

namespace {

void Append(std::string& text, const std::string& token) {
    AppendToken(text, std::string_view(token));
}

bool Idle(uint32_t lever, uint32_t buttons) {
    return lever == 5 && buttons == 0;
}

char LeverDigit(uint32_t lever) {
    return static_cast<char>('0' + lever);
}

char Lower(char letter) {
    return static_cast<char>(letter - 'A' + 'a');
}

// Waits of `count` ticks in all: "." and ".." are shorter than "[1]" and "[2]".
std::string Waits(uint64_t count) {
    std::string out;
    AppendWaits(out, count, WaitSpelling::kDots);
    return out;
}

struct Tokens {
    std::string text;
    bool endsInDigit = false;
};

// What keeps the current state for `extra` ticks after its first. A key that changes nothing
// costs one tick: a held button's letter ends its tick by itself, the lever digit does only when
// a key that cannot join it follows (no letter), so a letter goes after a lever digit alone.
Tokens Hold(const CommandRecording& r, uint64_t extra) {
    Tokens out;
    bool afterDigit = r.groupEndsInDigit;
    auto filler = [&]() {
        std::string key;
        if (!afterDigit && r.buttons) {
            int n = 0;
            while (!((r.buttons >> n) & 1u)) ++n;
            key = r.letter[n];
        } else {
            key = LeverDigit(r.lever);
        }
        Append(out.text, key);
        afterDigit = out.endsInDigit = key[0] >= '1' && key[0] <= '9';
    };
    while (extra > 0) {
        if (extra == 1) {
            filler();
            break;
        }
        // A run of waits: its own tick plus its count. Two runs are kept apart by a key, or
        // the stepper would add them into one.
        const uint64_t count = std::min(extra - 1, kMaxWaitRun);
        Append(out.text, Waits(count));
        afterDigit = out.endsInDigit = false;
        extra -= count + 1;
        if (extra > 0) {
            filler();
            --extra;
        }
    }
    return out;
}

std::string LetClauseOf(const CommandRecording& r) {
    LetEntry entries[kRecordButtons];
    size_t count = 0;
    for (int n = 0; n < kRecordButtons; ++n)
        if ((r.usedButtons >> n) & 1u)
            entries[count++] =
                LetEntry{static_cast<char16_t>(r.letter[n]), static_cast<uint8_t>(n)};
    return LetClause<std::string>(entries, count);
}

// The command with the current state lasting `ticks`.
std::string Compose(const CommandRecording& r, uint64_t ticks) {
    std::string out = LetClauseOf(r);
    Append(out, r.body);
    Append(out, r.group);
    if (ticks > 1) Append(out, Hold(r, ticks - 1).text);
    return out;
}

// As long as a stop would leave it: the idle state at the end keeps one tick.
size_t StoppedLength(const CommandRecording& r, uint64_t ticks) {
    return Compose(r, Idle(r.lever, r.buttons) ? 1 : ticks).size();
}

// Makes (lever, buttons) the current state, for one tick.
void Advance(CommandRecording& r, uint32_t lever, uint32_t buttons) {
    bool afterDigit = r.groupEndsInDigit;
    if (r.ticks > 1) {
        Tokens hold = Hold(r, r.ticks - 1);
        Append(r.body, r.group);
        Append(r.body, hold.text);
        afterDigit = hold.endsInDigit;
    } else {
        Append(r.body, r.group);
    }
    std::string keys;
    const bool moved = lever != r.lever;
    if (moved) keys = LeverDigit(lever);
    const uint32_t changed = buttons ^ r.buttons;
    for (int n = 0; n < kRecordButtons; ++n) {
        if (!((changed >> n) & 1u)) continue;
        JoinKey(keys, (buttons >> n) & 1u ? r.letter[n] : Lower(r.letter[n]));
    }
    // Letters right after a lever digit would be keys of the digit's tick.
    if (!moved && afterDigit) keys = std::string(1, LeverDigit(lever)) + '+' + keys;
    r.group = std::move(keys);
    r.groupEndsInDigit = changed == 0;
    r.usedButtons |= buttons;
    r.lever = lever;
    r.buttons = buttons;
    r.ticks = 1;
    r.started = true;
}

// Lengthens the current state by up to `ticks`, as far as the command fits.
uint64_t Extend(CommandRecording& r, uint64_t ticks) {
    if (ticks == 0) return 0;
    if (StoppedLength(r, r.ticks + ticks) <= r.maxBytes) {
        r.ticks += ticks;
        return ticks;
    }
    // The longest that fits; a hold's text does not get shorter as it grows.
    uint64_t low = 0, high = ticks;
    while (high - low > 1) {
        const uint64_t mid = low + (high - low) / 2;
        (StoppedLength(r, r.ticks + mid) <= r.maxBytes ? low : high) = mid;
    }
    r.ticks += low;
    r.closed = true;
    return low;
}

}  // namespace

void BeginCommandRecording(CommandRecording& recording, const RecordLetters& letters,
                           size_t maxBytes) {
    recording = CommandRecording{};
    recording.maxBytes = maxBytes;
    uint32_t taken = 0;  // bit i: letter 'A' + i has a button
    for (int n = 0; n < kRecordButtons; ++n) {
        const char16_t c = letters.forButton[n];
        if (c >= u'A' && c <= u'Z' && !((taken >> (c - u'A')) & 1u)) {
            recording.letter[n] = static_cast<char>(c);
            taken |= 1u << (c - u'A');
        }
    }
    for (int n = 0; n < kRecordButtons; ++n) {
        if (recording.letter[n]) continue;
        int i = 0;
        while ((taken >> i) & 1u) ++i;
        recording.letter[n] = static_cast<char>('A' + i);
        taken |= 1u << i;
    }
}

uint64_t RecordState(CommandRecording& recording, uint32_t lever, uint32_t buttons,
                     uint64_t ticks) {
    CommandRecording& r = recording;
    if (r.closed || ticks == 0) return 0;
    if (lever < 1 || lever > 9) lever = 5;
    buttons &= kRecordButtonMask;
    uint64_t taken = 0;
    if (!r.started) {
        if (Idle(lever, buttons)) return ticks;
    } else if (lever == r.lever && buttons == r.buttons) {
        taken = Extend(r, ticks);
        r.totalTicks += taken;
        return taken;
    }
    CommandRecording next = r;
    Advance(next, lever, buttons);
    if (StoppedLength(next, 1) > r.maxBytes) {
        r.closed = true;
        return 0;
    }
    r = std::move(next);
    taken = 1 + Extend(r, ticks - 1);
    r.totalTicks += taken;
    return taken;
}

void EndCommandRecording(CommandRecording& recording, RecordEnd end) {
    CommandRecording& r = recording;
    if (r.started && r.ticks > 1 && (end == RecordEnd::kIdle || Idle(r.lever, r.buttons))) {
        r.totalTicks -= r.ticks - 1;
        r.ticks = 1;
    }
    r.closed = true;
}

std::string RecordedCommand(const CommandRecording& recording) {
    if (!recording.started) return std::string();
    return Compose(recording, recording.ticks);
}
