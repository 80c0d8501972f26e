// A link's fragment, read: #c=COMMAND (percent-encoded UTF-8) with &t=TICK (held at that
// tick), or a game's notation #n=NOTATION&game=GAME (percent-encoded UTF-8; the notation
// wins over a command), and the overlay view's &view=panel, &bg=transparent or &bg=RRGGBB, &scale=N,
// &loop=1 and &pause=MS. Unknown keys are left alone, so that links of later pages still
// open here.

// A fragment longer than this is refused before it is decoded: the command box plays 1023
// bytes, whose longest spelling as percent-encoded UTF-8 is well under it.
export const MAX_FRAGMENT = 16384;
export const MAX_SCALE = 16;
export const MAX_PAUSE_MS = 3600000;
export const DEFAULT_PAUSE_MS = 1000;

const whole = (value, most) => /^[0-9]{1,15}$/.test(value) && Number(value) <= most;

// {command, notation, game, tick, view, bg, scale, loop, pause} (notation, game, tick and scale
// null where not given, bg null, a colour 0xRRGGBB or 'transparent'), null for a fragment
// with neither a command nor a notation, or {error}. Whether the game is one there is, the
// page says.
export function readFragment(hash) {
  const fragment = hash.startsWith('#') ? hash.slice(1) : hash;
  if (!fragment) return null;
  if (fragment.length > MAX_FRAGMENT) {
    return { error: `This link is too long to hold a command (${fragment.length} characters; at most ${MAX_FRAGMENT}).` };
  }
  const link = { command: null, notation: null, game: null, tick: null, view: null, bg: null, scale: null, loop: false, pause: DEFAULT_PAUSE_MS };
  for (const part of fragment.split('&')) {
    const eq = part.indexOf('=');
    const key = eq < 0 ? part : part.slice(0, eq);
    const value = eq < 0 ? '' : part.slice(eq + 1);
    const shown = value.slice(0, 20);
    if (key === 'c') {
      try {
        link.command = decodeURIComponent(value);
      } catch {
        return { error: 'This link\'s command is not valid percent-encoded UTF-8, so nothing was played.' };
      }
    } else if (key === 'n' || key === 'game') {
      let text;
      try {
        text = decodeURIComponent(value);
      } catch {
        return { error: 'This link\'s notation is not valid percent-encoded UTF-8, so nothing was played.' };
      }
      if (key === 'n') link.notation = text;
      else link.game = text;
    } else if (key === 't') {
      if (!whole(value, Number.MAX_SAFE_INTEGER)) return { error: `This link's tick "t=${shown}" is not a whole number of ticks.` };
      link.tick = Number(value);
    } else if (key === 'view') {
      if (value !== 'panel') return { error: `This link's view "view=${shown}" is not one the page has (view=panel shows the panel alone).` };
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
    } else if (key === 'pause') {
      if (!whole(value, MAX_PAUSE_MS)) return { error: `This link's pause "pause=${shown}" is not a whole number of milliseconds up to ${MAX_PAUSE_MS}.` };
      link.pause = Number(value);
    }
  }
  if (link.command === null && link.notation === null) return null;
  return link;
}

// The overlay view's link of `played` (the text the parser reads) on the page at `base`.
export function overlayLink(base, played, { scale, bg, loop }) {
  let link = `${base}#c=${encodeURIComponent(played)}&view=panel&scale=${scale}`;
  if (bg !== null && bg !== undefined) link += `&bg=${bg === 'transparent' ? bg : bg.toString(16).padStart(6, '0').toUpperCase()}`;
  if (loop) link += '&loop=1';
  return link;
}
