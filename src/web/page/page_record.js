// The page's one record: its controls, the core that draws the panel shown and its clock, and
// everything the page's parts keep between events (what was last drawn, the skin in use, the
// dropped skins, the downloads' worker, the modes that may take the panel over). Every part of
// the page is a set of functions that take this record; none keeps state of its own.

const $ = (id) => document.getElementById(id);

// The record of a page just loaded, before its core is there.
export function createPage() {
  const ui = {
    panel: $('panel'), command: $('command'), play: $('play'), listing: $('listing'),
    warnings: $('warnings'), error: $('error'), marks: document.querySelector('.command-marks'),
    share: $('share'), embed: $('embed'), embedBox: $('embed-box'), embedBg: $('embed-bg'),
    embedLoop: $('embed-loop'), embedLink: $('embed-link'), embedCode: $('embed-code'),
    copyLink: $('copy-link'), copyCode: $('copy-code'), gif: $('gif'),
    rate: $('rate'), png: $('png'), sheet: $('sheet'), scale: $('scale'), skin: $('skin'),
    skinFile: $('skinfile'),
    record: $('record'), recordInputs: $('record-inputs'),
    notice: $('notice'),
    notation: $('notation'), translation: $('translation'), translated: $('translated'),
    useTranslation: $('use-translation'), notes: $('notes'),
    examples: [...document.querySelectorAll('button.example')],
  };
  return {
    ui,
    context: ui.panel.getContext('2d'),
    core: null,
    clock: null,
    // A link's playback held at its tick, until Play resumes it.
    held: false,
    // What the panel and the texts under it last showed: the core's presents and warnings
    // serial.
    shownPresents: -1,
    shownWarnings: -1,
    frameRequested: false,
    hiddenTimer: 0,
    // The last notation translated: {game, text, result} (notation.js).
    translated: null,
    // The skin in use, so that the downloads are made with it too; a dropped one with its
    // option.
    skin: { kind: 'default', name: '', bytes: null },
    // Option value -> { name, bytes }, least recently used first. Files of the same bytes
    // share them.
    droppedSkins: new Map(),
    droppedCount: 0,
    // The downloads' worker (capture.js), started at the first download.
    capture: { worker: null, skin: null, requests: 0, pending: new Map() },
    // What may take the panel over from a playback (the live recording, …): each has
    // `active`, stop() (Play or Enter ends it, as the mode itself says) and cancel() (a link
    // or an example plays instead). A new mode adds itself here.
    modes: [],
    // The live recording of a pad or the keyboard (record.js), one of the modes.
    live: null,
    // A link's &counts=1: the panel's history rows show the ticks each lasted.
    counts: false,
  };
}

export function notice(page, text) { page.ui.notice.textContent = text; }

// The Notation choice: a game's name, or '' for Kazanami's own command language.
export const chosenGame = (page) => page.ui.notation.value;

// Chooses a skin of the Skin menu by its value, as the player would (the menu's change
// handler uses it), where the menu has it and it is not the one chosen.
export function selectSkin(page, value) {
  const { skin } = page.ui;
  if (![...skin.options].some((o) => o.value === value) || skin.value === value) return;
  skin.value = value;
  skin.dispatchEvent(new Event('change'));
}

// The controls that wait for the core: enabled once it is there.
export function enableControls(page) {
  const { ui } = page;
  for (const control of [ui.play, ui.share, ui.embed, ui.gif, ui.rate, ui.png, ui.sheet, ui.skin, ui.skinFile, ui.record,
    ui.notation, ...ui.examples]) control.disabled = false;
}
