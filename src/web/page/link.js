// A link's fragment, read: #c=COMMAND (percent-encoded UTF-8) with &t=TICK (held at that
// tick), or a game's notation #n=NOTATION&game=GAME (percent-encoded UTF-8; the notation
// wins over a command), &skin=NAME (a built-in skin; else a game's own), and the overlay
// view's &view=panel, &bg=transparent or &bg=RRGGBB, &scale=N, &loop=1 and &pause=MS. The live
// input view is #view=live (no command: the player's own inputs) with &skin, &game, &scale,
// &bg and &delay=MS. Both views take &counts=1 (each history row with the ticks it lasted),
// &outline=1 (a contrasting edge around what a transparent panel shows; transparent unless
// &bg says otherwise, which it may not) and &rate=60 (ticks of 1/60 s, a game's frames,
// instead of the program's 16 ms). A number given without its value (&loop, &t, &counts) is
// 1. Unknown keys are left alone, so that links of later pages still open here.

// A fragment longer than this is refused before it is decoded: the command box plays 1023
// bytes, whose longest spelling as percent-encoded UTF-8 is well under it.
export const MAX_FRAGMENT = 16384;
export const MAX_SCALE = 16;
// Past the end of any playback: waits of 999,999,999 ticks fill the 1023 bytes that the box
// plays in under 10^11 ticks.
export const MAX_TICK = 1e12;
export const MAX_PAUSE_MS = 3600000;
export const DEFAULT_PAUSE_MS = 1000;
export const MAX_DELAY_MS = 10000;

const whole = (value, most) => /^[0-9]{1,15}$/.test(value) && Number(value) <= most;
// The keys of numbers, which are 1 when given without a value.
const NUMBERS = new Set(['t', 'scale', 'loop', 'pause', 'counts', 'outline', 'delay']);
const NO_COMMAND = 'This link has no command (c=) and no notation (n=) to play.';
// Whether a fragment asks for the overlay view (or the live view), whatever else is wrong with it.
const OVERLAY = /(^|&)view=panel(&|$)/;
const LIVE = /(^|&)view=live(&|$)/;

// {command, notation, game, skin, tick, view, bg, scale, loop, pause} (notation, game, skin,
// tick and scale null where not given, bg null, a colour 0xRRGGBB or 'transparent'), null for
// a fragment with neither a command nor a notation, or {error} (with view 'panel' where the
// link asks for the overlay view, which then says what is wrong). Whether the game and the
// skin are ones there are, the page says.
export function readFragment(hash) {
  const fragment = hash.startsWith('#') ? hash.slice(1) : hash;
  if (!fragment) return null;
  const overlay = OVERLAY.test(fragment);
  const link = readParts(fragment);
  if (LIVE.test(fragment)) return link?.error ? { ...link, view: 'live' } : link;
  if (link?.error && overlay) return { ...link, view: 'panel' };
  if (link === null && overlay) return { error: NO_COMMAND, view: 'panel' };
  return link;
}

// A fragment read for the overlay view's own page, which is the overlay unless it asks for the
// live view.
export function readOverlayFragment(hash) {
  const link = readFragment(hash) ?? { error: NO_COMMAND };
  return { ...link, view: link.view === 'live' ? 'live' : 'panel' };
}

function readParts(fragment) {
  if (fragment.length > MAX_FRAGMENT) {
    return { error: `This link is too long to hold a command (${fragment.length} characters; at most ${MAX_FRAGMENT}).` };
  }
  const link = { command: null, notation: null, game: null, skin: null, tick: null, view: null, bg: null, scale: null, loop: false, pause: DEFAULT_PAUSE_MS, counts: false, outline: false, delay: 0, rate: 62.5 };
  for (const part of fragment.split('&')) {
    const eq = part.indexOf('=');
    const key = eq < 0 ? part : part.slice(0, eq);
    const value = eq >= 0 ? part.slice(eq + 1) : NUMBERS.has(key) ? '1' : '';
    const shown = value.slice(0, 20);
    if (key === 'c') {
      try {
        link.command = decodeURIComponent(value);
      } catch {
        return { error: 'This link\'s command is not valid percent-encoded UTF-8, so nothing was played.' };
      }
    } else if (key === 'n' || key === 'game' || key === 'skin') {
      let text;
      try {
        text = decodeURIComponent(value);
      } catch {
        const what = key === 'skin' ? 'skin' : 'notation';
        return { error: `This link's ${what} is not valid percent-encoded UTF-8, so nothing was played.` };
      }
      if (key === 'n') link.notation = text;
      else if (key === 'game') link.game = text;
      else link.skin = text;
    } else if (key === 't') {
      if (!/^[0-9]+$/.test(value)) return { error: `This link's tick "t=${shown}" is not a whole number of ticks.` };
      if (!whole(value, MAX_TICK)) return { error: `This link's tick "t=${shown}" is too large (at most ${MAX_TICK}).` };
      link.tick = Number(value);
    } else if (key === 'view') {
      if (value !== 'panel' && value !== 'live') return { error: `This link's view "view=${shown}" is not one the page has (view=panel shows the panel alone, view=live the player's inputs).` };
      link.view = value;
    } else if (key === 'bg') {
      if (value === 'transparent') link.bg = value;
      else if (/^[0-9A-Fa-f]{6}$/.test(value)) link.bg = parseInt(value, 16);
      else return { error: `This link's background "bg=${shown}" is neither "transparent" nor a colour RRGGBB.` };
    } else if (key === 'scale') {
      if (!whole(value, MAX_SCALE) || Number(value) < 1) return { error: `This link's scale "scale=${shown}" is not a whole number from 1 to ${MAX_SCALE}.` };
      link.scale = Number(value);
    } else if (key === 'loop') {
      if (value !== '0' && value !== '1') return { error: `This link's "loop=${shown}" is neither 1 nor 0.` };
      link.loop = value === '1';
    } else if (key === 'counts' || key === 'outline') {
      if (value !== '0' && value !== '1') return { error: `This link's "${key}=${shown}" is neither 1 nor 0.` };
      link[key] = value === '1';
    } else if (key === 'delay') {
      if (!whole(value, MAX_DELAY_MS)) return { error: `This link's delay "delay=${shown}" is not a whole number of milliseconds up to ${MAX_DELAY_MS}.` };
      link.delay = Number(value);
    } else if (key === 'rate') {
      if (value !== '62.5' && value !== '60') return { error: `This link's rate "rate=${shown}" is neither 62.5 (16 ms ticks) nor 60 (ticks of 1/60 s).` };
      link.rate = Number(value);
    } else if (key === 'pause') {
      if (!whole(value, MAX_PAUSE_MS)) return { error: `This link's pause "pause=${shown}" is not a whole number of milliseconds up to ${MAX_PAUSE_MS}.` };
      link.pause = Number(value);
    }
  }
  if (link.outline) {
    if (link.bg !== null && link.bg !== 'transparent') return { error: 'This link\'s outline=1 is for a transparent panel, and its bg= gives a colour.' };
    link.bg = 'transparent';
  }
  if (link.view === 'live') return link;
  if (link.command === null && link.notation === null) return null;
  return link;
}

// The milliseconds of a tick at a link's rate: 16, or 1000 / 60.
export const tickMsOf = (rate) => (rate === 60 ? 1000 / 60 : 16);

// The overlay view's link of `played` (the text the parser reads), on the overlay's own page
// beside the page at `base` (panel.html, which other sites may frame), with a built-in skin by
// its name (null for the default). The fragment opens the overlay on the page itself too.
export function overlayLink(base, played, { scale, bg, loop, skin, counts, rate }) {
  const page = new URL('panel.html', base).href;
  let link = `${page}#c=${encodeURIComponent(played)}&view=panel&scale=${scale}`;
  if (skin) link += `&skin=${encodeURIComponent(skin)}`;
  if (bg !== null && bg !== undefined) link += `&bg=${bg === 'transparent' ? bg : bg.toString(16).padStart(6, '0').toUpperCase()}`;
  if (loop) link += '&loop=1';
  if (counts) link += '&counts=1';
  if (rate === 60) link += '&rate=60';
  return link;
}

// The built-in skin that a link asks for, by its name: its &skin, else its game's own skin (a
// game's notation plays with it too); null for none. {error} when it names a skin or a game
// that there is not. `core` gives the skins and games there are.
export function linkSkin(link, core) {
  if (link.skin !== null) {
    const names = core.builtinSkins.map((s) => s.name);
    if (names.includes(link.skin)) return { skin: link.skin };
    return { error: `This link's skin "${link.skin.slice(0, 40)}" is none of the built-in skins (${names.join(', ')}), so nothing was played.` };
  }
  // A notation is always some game's.
  if (link.game === null && link.notation === null) return { skin: null };
  const game = core.games.find((g) => g.name === link.game);
  if (!game) {
    const names = core.games.map((g) => g.name).join(', ');
    return { error: `This link's game "${(link.game ?? '').slice(0, 40)}" is none of the games there are (${names}), so nothing was played.` };
  }
  return { skin: game.skin || null };
}
