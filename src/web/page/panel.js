// The overlay view's own page (panel.html): the panel alone for the link's command, whether
// or not the link says &view=panel (or, with #view=live, the live input view), and its
// mistakes said in place of the panel.
import { readOverlayFragment } from './link.js';
import { runPanelView } from './panel_view.js';

const link = readOverlayFragment(location.hash);
if (link.view === 'live') import('./live_view.js').then(({ runLiveView }) => runLiveView(link));
else runPanelView(link);
