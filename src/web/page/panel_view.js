// The overlay and embed view (#c=COMMAND&view=panel…, or a game's #n=NOTATION&game=GAME
// translated, on the page or on panel.html, its own page): the panel alone, for a streaming
// program's browser source or an iframe, drawn with the built-in skin of &skin=NAME, else the
// game's own skin of &game=GAME. It plays the link's command at once (or holds it at &t=N),
// and with &loop=1 again from a fresh panel &pause=MS after each stop; it is shown at
// &scale=N, else the largest whole scale that the window holds. With &bg=transparent the
// panel's background lets through what is under the page, with &bg=RRGGBB it is that colour:
// a second core (a second shell of the same instance) composes the same panel over black, and
// where the two pictures differ the panel shows its background there (through an icon's soft
// edge, as much of it as the edge lets through). A mistake in the link is said here, in place
// of the panel: a link that asks for this view never opens the page. &counts=1 shows each
// history row's ticks, &outline=1 a contrasting edge around what a transparent panel shows,
// and &rate=60 plays ticks of 1/60 s, a game's frames. The live view (live_view.js) is drawn
// alike.
import { loadCore, TickClock } from './core.js';
import { linkSkin, tickMsOf } from './link.js';

// The panel over white `a` and over black `b` (RGBA of the same size) into `out`: `a` where
// they agree; where one colour over white and over black lifted every channel alike (by how
// much the background shows), that colour over `bg` (0xRRGGBB), or with that much
// transparency for 'transparent'. Anything else (an icon that inverts what is under it) as
// over white.
export function overBackground(a, b, bg, out) {
  const transparent = bg === 'transparent';
  const under = transparent ? [0, 0, 0] : [(bg >> 16) & 255, (bg >> 8) & 255, bg & 255];
  for (let i = 0; i < a.length; i += 4) {
    const l0 = a[i] - b[i], l1 = a[i + 1] - b[i + 1], l2 = a[i + 2] - b[i + 2];
    const least = Math.min(l0, l1, l2), most = Math.max(l0, l1, l2);
    if ((least === 0 && most === 0) || least <= 0 || most - least > 2) {
      out[i] = a[i]; out[i + 1] = a[i + 1]; out[i + 2] = a[i + 2]; out[i + 3] = 255;
      continue;
    }
    const shows = Math.round((l0 + l1 + l2) / 3);  // of 255: how much of the background shows
    if (transparent) {
      const alpha = 255 - shows;
      for (let c = 0; c < 3; ++c) out[i + c] = alpha ? Math.min(255, Math.round(b[i + c] * 255 / alpha)) : 0;
      out[i + 3] = alpha;
    } else {
      for (let c = 0; c < 3; ++c) out[i + c] = Math.round(b[i + c] + shows * under[c] / 255);
      out[i + 3] = 255;
    }
  }
}

// The page made the view's: the panel alone, at &scale=N or the largest whole scale that the
// window holds, with a message for what stops it (said in place of the panel).
export function openView(link) {
  const root = document.documentElement;
  const canvas = document.getElementById('panel');
  // The page around the panel goes; a heading and a message stay for those who read it.
  const main = document.createElement('main');
  main.className = 'panel-view';
  const heading = document.createElement('h1');
  heading.className = 'visually-hidden';
  heading.textContent = 'Kazanami';
  const message = document.createElement('p');
  message.className = 'panel-message';
  message.setAttribute('role', 'status');
  main.append(heading, canvas, message);
  document.body.replaceChildren(main);
  if (link.bg === 'transparent') root.classList.add('panel-transparent');
  window.addEventListener('hashchange', () => location.reload());

  const fit = () => {
    const scale = link.scale ?? Math.max(1, Math.min(Math.floor(innerWidth / canvas.width), Math.floor(innerHeight / canvas.height)));
    canvas.style.width = `${canvas.width * scale}px`;
    canvas.style.height = `${canvas.height * scale}px`;
  };
  fit();
  window.addEventListener('resize', fit);

  // What stops the view from playing, said in place of the panel (the page's first-panel
  // signal follows, as it does for a panel shown).
  const refuse = (text) => {
    message.textContent = text;
    canvas.hidden = true;
    performance.mark('kazanami-interactive');
    performance.mark('kazanami-first-panel');
  };
  return { canvas, message, refuse };
}

// The view's cores: the panel's, and with &bg a second one over black; with the link's skin (or
// its game's) and its counts. {error} for a link whose skin is none there is, or cores that
// could not start.
export async function viewCores(link) {
  let panel, underBlack = null;
  try {
    panel = await loadCore();
    if (link.bg !== null) underBlack = await loadCore({ fill: 0, beside: panel });
  } catch (error) {
    return { error: `The panel could not start: ${error.message ?? error}` };
  }
  const skin = linkSkin(link, panel);
  if (skin.error) return { error: skin.error };
  const cores = underBlack ? [panel, underBlack] : [panel];
  for (const core of cores) {
    if (skin.skin !== null) core.useBuiltinSkin(skin.skin);
    if (link.counts) core.setCounts(true);
  }
  // The counts' digits; the glyphs are the instance's, both shells draw with them.
  const failed = link.counts ? await panel.loadGlyphs('0123456789+') : null;
  return { panel, underBlack, cores, failed };
}

// Draws the panel on `canvas` when it presents a new picture: over its background, or with
// &bg over that colour or nothing, and with &outline its edge.
export function viewPainter(link, { panel, underBlack }, canvas) {
  const context = canvas.getContext('2d');
  const picture = underBlack ? new ImageData(canvas.width, canvas.height) : null;
  let shown = -1;
  return {
    draw() {
      if (panel.presents === shown) return;
      shown = panel.presents;
      if (!underBlack) {
        context.putImageData(panel.imageData(), 0, 0);
      } else {
        // Each core's picture is a view of the instance's memory, good until it is called
        // again: the second may grow the memory under the first, whose view is then taken again.
        let over = panel.rgba();
        const under = underBlack.rgba();
        if (over.length === 0) over = panel.rgba();
        overBackground(over, under, link.bg, picture.data);
        if (link.outline) panel.outline(picture);
        context.putImageData(picture, 0, 0);
      }
      if (document.title !== panel.title) document.title = panel.title;
    },
    again() { shown = -1; },
  };
}

export async function runPanelView(link) {
  const { canvas, message, refuse } = openView(link);
  if (link.error) {
    refuse(link.error);
    return;
  }
  const started = await viewCores(link);
  if (started.error) {
    refuse(started.error);
    return;
  }
  const { panel, underBlack, cores } = started;
  if (started.failed) message.textContent = `Some of the panel font's glyphs could not be loaded (${started.failed}).`;
  // A game's notation plays as its translation.
  if (link.notation !== null) {
    const t = panel.translate(link.game ?? '', link.notation);
    if (t.failed) {
      refuse(`The notation cannot be read (column ${t.error.column}): ${t.error.text}`);
      return;
    }
    link = { ...link, command: t.command };
  }
  // The glyphs are the instance's: both shells draw with them.
  const failed = await panel.loadGlyphs(link.command);
  if (failed) message.textContent = `Some of the panel font's glyphs could not be loaded (${failed}).`;
  // The two cores tick together: the clock sees them as one.
  const both = {
    deliver(ticks) {
      const delivered = panel.deliver(ticks);
      underBlack?.deliver(ticks);
      return delivered;
    },
    get playing() { return panel.playing; },
  };
  const clock = new TickClock(both, tickMsOf(link.rate));
  const painter = viewPainter(link, started, canvas);
  const draw = () => painter.draw();
  const play = () => {
    for (const core of cores) core.play(link.command);
    painter.again();
    if (!panel.playing) {
      // Nothing to play; a parse error says why, with its place.
      const error = panel.error;
      if (error) message.textContent = error.unit < 0 ? error.text : `Column ${error.column}: ${error.text}`;
      draw();
      return;
    }
    if (link.tick !== null) {
      both.deliver(link.tick);
      draw();
      return;
    }
    clock.run();
    requestAnimationFrame(frame);
  };
  const frame = () => {
    clock.pump();
    draw();
    if (clock.running) {
      requestAnimationFrame(frame);
      return;
    }
    // Each playback's end, for those who wait for it.
    performance.mark('kazanami-played');
    if (link.loop) setTimeout(play, link.pause);
  };
  play();
  performance.mark('kazanami-interactive');
  performance.mark('kazanami-first-panel');
}
