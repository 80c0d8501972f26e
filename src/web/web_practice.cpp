/*
 * Turns a command into a list of timed inputs, each with its tolerance, and holds a live attempt
 * against that list. The reference comes first: the command's captured steps become a timeline,
 * and the timeline becomes inputs. Their slack comes from the game's windows where a built-in game
 * is chosen. Judging then reads the reference left in the same WebPractice record, where slack and
 * inputs keep the same length and order.
 */
#include "web/web_practice.h"

#include <algorithm>

#include "display/combo_sheet.h"
#include "script/game_profile.h"
#include "text/utf8.h"
#include "web/web_shell.h"

bool SetPracticeReference(WebPractice& practice, WebShell& shell, const std::u16string& command,
                          const std::string& game, const std::u16string& notation) {
    // The old judgement goes with the old reference, so a command that does not parse leaves
    // neither behind.
    practice = WebPractice{};
    PracticeReference& reference = practice.reference;
    StartWebShell(shell);
    ComboSteps steps;
    if (!CaptureComboSteps(shell.player, &shell.window, command.c_str(), steps)) return false;
    reference.parsed = true;
    reference.command = command;
    for (const ComboStep& step : steps.steps)
        reference.timeline.runs.push_back({step.tick, step.lever, step.buttons});
    reference.timeline.end = steps.stopTick;
    reference.inputs = InputsOf(reference.timeline, true);
    for (const TimedInput& input : reference.inputs) {
        if (input.closing) continue;
        reference.firstTick = input.tick;
        break;
    }
    const std::vector<std::string> names = GameButtonNames(game);
    // A skin names buttons 0..6 only, so 7..9 stay empty without a game; a game's list has ten
    // entries even when the game is unknown.
    for (int b = 0; b < 10; ++b) {
        reference.buttonNames[b] = game.empty() ? b < 7 ? Utf8From932(steps.buttonNames932[b]) : ""
                                                : names[static_cast<size_t>(b)];
    }
    // One default entry per input keeps the two lists parallel when no game replaces them below.
    reference.slack.assign(reference.inputs.size(), InputSlack{});
    GameProfile profile;
    if (!game.empty() && FindBuiltinProfile(game, profile)) {
        WindowJudgement windows;
        if (notation.empty())
            JudgeCommandWindows(profile, command, windows);
        else
            JudgeNotationWindows(profile, notation, command, windows);
        reference.slack = PracticeSlack(reference.inputs, windows.slack);
    }
    return true;
}

std::vector<std::string> GameButtonNames(const std::string& game) {
    std::vector<std::string> names(10);
    GameProfile profile;
    if (game.empty() || !FindBuiltinProfile(game, profile)) return names;
    for (const ProfileButton& button : profile.buttons)
        if (button.panel < 10) names[button.panel] = Utf16ToUtf8(button.name);
    return names;
}

std::vector<InputSlack> PracticeSlack(const std::vector<TimedInput>& inputs,
                                      const std::vector<StepSlack>& windows) {
    // A negative count is an open side: it becomes the full reach, so it never tightens the
    // minimum taken below.
    auto side = [](int64_t frames) {
        return frames < 0 || frames > kMatchReach ? kMatchReach : static_cast<uint32_t>(frames);
    };
    // A lever step takes the slack of its tick's steps, a press that of its tick's presses, and
    // either the slack of a move's first input; a release none.
    auto judges = [](const StepSlack& step, const TimedInput& input) {
        if (input.kind == InputKind::kRelease) return false;
        if (step.input == SlackInput::kAny) return true;
        return (step.input == SlackInput::kLever) == (input.kind == InputKind::kLever);
    };
    std::vector<InputSlack> out;
    out.reserve(inputs.size());
    for (const TimedInput& input : inputs) {
        bool judged = false;
        InputSlack slack{kMatchReach, kMatchReach};
        // Several steps may share a tick: early 3 and 5 with late -1 and 2 give early 3, late 2,
        // when kMatchReach is no smaller than these.
        for (const StepSlack& step : windows) {
            if (step.tick != input.tick || !judges(step, input)) continue;
            judged = true;
            slack.early = std::min(slack.early, side(step.early));
            slack.late = std::min(slack.late, side(step.late));
        }
        out.push_back(judged ? slack : kPracticeGameSlack);
    }
    return out;
}

// The result lives in `practice` and is overwritten by the next call.
const PracticeJudgement& JudgePractice(WebPractice& practice, const HeldTimeline& attempt) {
    PracticeJudgement& judgement = practice.judgement;
    judgement = PracticeJudgement{};
    judgement.attempt = InputsOf(attempt, false);
    judgement.match =
        MatchInputs(practice.reference.inputs, practice.reference.slack, judgement.attempt);
    return judgement;
}
