// The page: the program's window as a web page. The command box, the play/stop button, the
// message pane ("Listing") and the panel behave as the program's; the page adds the parse
// error's place and the warnings of the command played under its listing (as kazanami-cli
// check gives them, the error's place marked in the box too), examples to play, share links
// (#c=COMMAND&t=TICK) and the overlay's embedding, downloads at a chosen scale, skins dropped as
// files, and recording a combo from a pad or the keyboard. With a game chosen as the Notation,
// the box holds that game's combo notation: its translation is shown under the box and
// played, its notes under the listing, and its links are #n=NOTATION&game=GAME&t=TICK.
// Everything runs here: nothing is sent anywhere. A link with &view=panel is the overlay view
// instead (panel_view.js), and one with #view=live the live input view (live_view.js).
//
// This module only starts the page: its state is one record (page_record.js), and each part
// (a module) wires its own controls in setUp(page) and may start in ready(page) once the core
// is there. A new part, or a new mode that takes the panel over, goes in PARTS.
import { loadCore, TickClock } from './core.js';
import * as commandBox from './command_box.js';
import * as downloads from './downloads.js';
import { readFragment } from './link.js';
import * as notation from './notation.js';
import { createPage, enableControls, notice } from './page_record.js';
import * as player from './player.js';
import { startRecording } from './recording.js';
import * as sharing from './sharing.js';
import * as skins from './skins.js';

// In this order: the box's own handlers of its text run before those that follow it.
const PARTS = [
  { setUp: commandBox.setUp },
  { setUp: player.setUp },
  { setUp: sharing.setUp },
  { setUp: downloads.setUp },
  { setUp: skins.setUp, ready: skins.offerBuiltinSkins },
  { setUp: (page) => notation.setUp(page, () => sharing.fillEmbed(page)), ready: notation.offerGames },
  { ready: startRecording },
];

async function start() {
  const link = readFragment(location.hash);
  if (link?.view === 'panel') {
    const { runPanelView } = await import('./panel_view.js');
    await runPanelView(link);
    return;
  }
  if (link?.view === 'live') {
    const { runLiveView } = await import('./live_view.js');
    await runLiveView(link);
    return;
  }
  // A link that is not the overlay view's after all (a mistake in it, say) gets the whole page.
  document.documentElement.classList.remove('view-panel');
  const page = createPage();
  for (const part of PARTS) part.setUp?.(page);
  try {
    page.core = await loadCore();
  } catch (error) {
    notice(page, `The page could not start: ${error.message ?? error}`);
    return;
  }
  page.clock = new TickClock(page.core);
  for (const part of PARTS) part.ready?.(page);
  enableControls(page);
  player.show(page);
  notation.showTranslation(page);
  performance.mark('kazanami-interactive');
  await sharing.openLink(page);
  performance.mark('kazanami-first-panel');
  // The glyphs of Latin text, for the first command typed.
  player.loadGlyphs(page, '');
}

start();
