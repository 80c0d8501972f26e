// Links and the embedding: a link's fragment opened (link.js reads it) plays or holds its
// command or its game's notation on a fresh panel; Share copies the link of what the box
// holds (#c=COMMAND, or #n=NOTATION&game=GAME); Embed shows and copies the overlay view's link
// and an iframe of it with the embedding's choices, the downloads' scale and Ticks (62.5 or
// 60 a second), and a link's &counts.
import { downloadScale } from './downloads.js';
import { linkSkin, overlayLink, readFragment } from './link.js';
import { chooseNotation, playedCommand, translation, unreadable } from './notation.js';
import { chosenGame, notice, selectSkin } from './page_record.js';
import { playLink } from './player.js';

export async function openLink(page) {
  const { core } = page;
  if (!core) return;  // the page opens the link once the core is there
  const link = readFragment(location.hash);
  if (!link) return;
  if (link.error) {
    notice(page, link.error);
    return;
  }
  const chosen = linkSkin(link, core);
  if (chosen.error) {
    notice(page, chosen.error);
    return;
  }
  notice(page, '');
  // &counts=1: the history rows show their ticks from here on, and so do its overlay links.
  if (link.counts) {
    page.counts = true;
    core.setCounts(true);
  }
  if (link.notation !== null) {
    page.ui.command.value = link.notation;
    chooseNotation(page, link.game);
    if (chosen.skin) selectSkin(page, chosen.skin);
    const t = translation(page);
    if (t.failed) {
      unreadable(page);
      return;
    }
    await playLink(page, t.command, link.tick, link.notation);
    return;
  }
  if (chosenGame(page)) chooseNotation(page, '');
  if (chosen.skin) selectSkin(page, chosen.skin);
  await playLink(page, link.command, link.tick);
}

const pageAddress = () => location.href.split('#')[0];

function linkFor(page, command) {
  return `${pageAddress()}#c=${encodeURIComponent(page.core.playedText(command))}`;
}

// A notation link keeps the game: #n=NOTATION&game=GAME, the notation's first line.
function notationLinkFor(page, notation) {
  const line = notation.split('\n')[0].replace(/\r$/, '');
  return `${pageAddress()}#n=${encodeURIComponent(line)}&game=${encodeURIComponent(chosenGame(page))}`;
}

async function share(page) {
  const text = page.ui.command.value;
  const link = chosenGame(page) ? notationLinkFor(page, text) : linkFor(page, text);
  try {
    await navigator.clipboard.writeText(link);
    notice(page, `Link copied: ${link}`);
  } catch {
    notice(page, `Link (copy it from here): ${link}`);
  }
}

// The overlay view's link of the command in the box, with the embedding's choices and the
// downloads' scale, and an iframe of it at the panel's size at that scale.
const escapeAttribute = (text) => text.replace(/&/g, '&amp;').replace(/"/g, '&quot;').replace(/</g, '&lt;');
function embedParts(page) {
  const { core, ui } = page;
  const command = playedCommand(page);
  if (command === null) return { link: '', code: '' };
  const played = core.playedText(command);
  const scale = downloadScale(page);
  const choice = ui.embedBg.value;
  const bg = choice === '' ? null : choice === 'transparent' ? choice : parseInt(choice, 16);
  const skin = page.skin.kind === 'builtin' ? page.skin.name : null;
  const link = overlayLink(pageAddress(), played, { scale, bg, loop: ui.embedLoop.checked, skin, counts: page.counts, rate: Number(ui.rate.value) });
  const title = `Kazanami: ${played.length > 60 ? `${played.slice(0, 60)}…` : played}`;
  const code = `<iframe src="${escapeAttribute(link)}" width="${ui.panel.width * scale}" height="${ui.panel.height * scale}" ` +
    `title="${escapeAttribute(title)}" style="border:0" loading="lazy"></iframe>`;
  return { link, code };
}

// The Embed box's link and snippet, following what the box holds and the choices.
export function fillEmbed(page) {
  const { ui } = page;
  if (ui.embedBox.hidden || !page.core) return;
  const { link, code } = embedParts(page);
  ui.embedLink.value = link;
  ui.embedCode.value = code;
}

async function copy(page, text, copied, shownBelow) {
  try {
    await navigator.clipboard.writeText(text);
    notice(page, copied);
  } catch {
    notice(page, shownBelow);
  }
}

// Embed shows the link and the snippet, and copies the snippet.
async function embed(page) {
  const { ui } = page;
  ui.embedBox.hidden = false;
  ui.embed.setAttribute('aria-expanded', 'true');
  fillEmbed(page);
  // A skin file stays in this page: the overlay cannot have it.
  const unsent = page.skin.kind === 'file' ? ` The skin file ${page.skin.name} is not in the link: the overlay draws the default skin.` : '';
  await copy(page, ui.embedCode.value, `Embed snippet copied; the overlay link is beside it.${unsent}`, `Copy the embed snippet or the overlay link from here.${unsent}`);
}

export function setUp(page) {
  const { ui } = page;
  ui.share.addEventListener('click', () => share(page));
  ui.embed.addEventListener('click', () => embed(page));
  ui.copyLink.addEventListener('click', () => copy(page, ui.embedLink.value, 'Overlay link copied.', 'Copy the overlay link from its box.'));
  ui.copyCode.addEventListener('click', () => copy(page, ui.embedCode.value, 'Embed snippet copied.', 'Copy the embed snippet from its box.'));
  for (const control of [ui.embedBg, ui.embedLoop, ui.scale, ui.rate]) control.addEventListener('change', () => fillEmbed(page));
  ui.command.addEventListener('input', () => fillEmbed(page));
  // A link to the overlay view opens as a page of its own.
  window.addEventListener('hashchange', () => {
    const view = readFragment(location.hash)?.view;
    if (view === 'panel' || view === 'live') location.reload();
    else openLink(page);
  });
}
