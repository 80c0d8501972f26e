#include "web/web_practice.h"

#include "display/combo_sheet.h"
#include "script/game_profile.h"
#include "text/utf8.h"
#include "web/web_shell.h"

bool SetPracticeReference(WebPractice& practice, WebShell& shell, const std::u16string& command,
                          const std::string& game) {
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
    for (int b = 0; b < 10; ++b) {
        reference.buttonNames[b] = game.empty() ? b < 7 ? Utf8From932(steps.buttonNames932[b]) : ""
                                                : names[static_cast<size_t>(b)];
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

std::vector<InputSlack> PracticeSlack(const std::string& game, const PracticeReference& reference) {
    return std::vector<InputSlack>(reference.inputs.size(),
                                   game.empty() ? InputSlack{} : kPracticeGameSlack);
}

const PracticeJudgement& JudgePractice(WebPractice& practice, const HeldTimeline& attempt,
                                       const std::string& game) {
    PracticeJudgement& judgement = practice.judgement;
    judgement = PracticeJudgement{};
    judgement.attempt = InputsOf(attempt, false);
    judgement.match = MatchInputs(practice.reference.inputs,
                                  PracticeSlack(game, practice.reference), judgement.attempt);
    return judgement;
}
