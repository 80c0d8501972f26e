// The overlay view's own page (panel.html): the panel alone for the link's command, whether
// or not the link says &view=panel, and its mistakes said in place of the panel.
import { readOverlayFragment } from './link.js';
import { runPanelView } from './panel_view.js';

runPanelView(readOverlayFragment(location.hash));
