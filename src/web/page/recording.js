// The live recording as one of the page's modes: Record (or R) lets go of the playback and
// shows the pad or the keyboard on the panel (record.js), and the command recorded goes into
// the box and plays, with its listing, as if typed: a command in Kazanami's own language,
// whatever notation was chosen.
import { markInBox } from './command_box.js';
import { recordLetters, showTranslation } from './notation.js';
import { chosenGame, notice } from './page_record.js';
import { show, toggle } from './player.js';
import { InputRecorder } from './record.js';
import { fillEmbed } from './sharing.js';

// Once the core is there.
export function startRecording(page) {
  const { ui } = page;
  page.live = new InputRecorder({
    core: page.core, button: ui.record, inputs: ui.recordInputs,
    letters: () => recordLetters(page), notice: (text) => notice(page, text),
    begin() {
      page.held = false;
      page.clock.hold();
      page.shownPresents = -1;
    },
    show: () => show(page),
    async done(command) {
      show(page);
      if (!command) return;
      ui.command.value = command;
      if (chosenGame(page)) {
        ui.notation.value = '';
        showTranslation(page);
      }
      markInBox(page, -1);
      fillEmbed(page);
      await toggle(page);
    },
  });
  page.modes.push(page.live);
}
