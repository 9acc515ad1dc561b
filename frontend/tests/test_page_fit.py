"""Every page, filled with a full desk and a live feed: fits its view at 50 % to 200 % zoom,
can be worked from the keyboard, and refuses markup that tries to run script."""

import unittest

import fixtures as fx
from harness import PageTest

CONTENT_PAGES = ['home.html', 'settings.html', 'bookmarks.html', 'history.html', 'earn.html', 'dapps.html',
                 'bridge.html', 'stake.html', 'swap.html', 'id.html', 'zmail.html', 'card.html', 'pay.html',
                 'wallet.html', 'pane.html?id=somewhere']

# The page view of the smallest window (900 by 560, less the sidebar and toolbar).
SMALLEST_PAGE_VIEW = (836, 504)

CONTROLS = "[...document.querySelectorAll('button, input, select, a[href]')].filter(n => n.getClientRects().length > 0)"

NAMELESS = f"""{CONTROLS}.filter(n => {{
  const name = n.getAttribute('aria-label') || [...(n.labels ?? [])].map(l => l.innerText).join(' ') || n.innerText;
  return !name.trim();
}}).map(n => n.outerHTML.slice(0, 80))"""

# Controls that cannot take keyboard focus, or take it without a visible ring.
UNFOCUSABLE = f"""{CONTROLS}.filter(n => {{
  n.focus();
  const style = getComputedStyle(n);
  return document.activeElement !== n || style.outlineStyle === 'none' || parseFloat(style.outlineWidth) < 1;
}}).map(n => n.outerHTML.slice(0, 80))"""

OVERFLOWING = """(() => {
  const width = document.documentElement.clientWidth;
  return [...document.querySelectorAll('main *')]
    .filter(n => n.getClientRects().length > 0 && n.getBoundingClientRect().right > width + 1)
    .map(n => n.tagName + '.' + n.className + ': ' + n.innerText.slice(0, 40));
})()"""


def fill(browser):
    browser.desk(fx.full_desk())
    browser.hook('__setZoom', 125, True)
    for block in range(1000, 1004):
        browser.chain(fx.chain_feed(block=block))


class ContentPagesTest(PageTest):
    size = SMALLEST_PAGE_VIEW

    def test_nothing_overflows_sideways_from_half_to_double_zoom(self):
        for zoom in (0.5, 1.0, 2.0):
            for page in CONTENT_PAGES:
                with self.subTest(page=page, zoom=zoom):
                    self.b.open(page, zoom=zoom)
                    fill(self.b)
                    self.b.pump(0.05)
                    self.assertEqual(self.b.js(OVERFLOWING), [])
                    self.assertLessEqual(self.b.js('document.documentElement.scrollWidth'),
                                         self.b.js('document.documentElement.clientWidth'))

    def test_every_control_has_a_name_and_a_visible_keyboard_focus(self):
        for page in CONTENT_PAGES + ['toolbar.html', 'sidebar.html']:
            with self.subTest(page):
                self.b.open(page)
                fill(self.b)
                self.b.hook('__setTabs', fx.tabs('One', 'Two'))
                self.b.hook('__showFind')
                self.assertEqual(self.b.js(NAMELESS), [])
                self.assertEqual(self.b.js(UNFOCUSABLE), [])

    def test_policy_refuses_inline_script_on_every_page(self):
        for page in CONTENT_PAGES + ['toolbar.html', 'sidebar.html']:
            with self.subTest(page):
                self.b.open(page)
                self.b.js("document.body.insertAdjacentHTML('beforeend', "
                          "'<img src=x onerror=\"window.__pwned=1\"><script>window.__pwned=2</script>'); "
                          "document.querySelector('img').addEventListener('error', () => { window.__failed = true; }); undefined")
                self.b.wait_for('window.__failed === true')
                self.assertIsNone(self.b.js('window.__pwned'))


class ChromeFitTest(PageTest):
    """The toolbar is never zoomed, but the window can be as narrow as 900 pixels."""

    size = (836, 56)

    def test_toolbar_controls_fit_the_narrowest_window_with_many_tabs(self):
        self.b.open('toolbar.html')
        fill(self.b)
        self.b.hook('__setTabs', fx.tabs(*[f'Tab {i}' for i in range(12)], active=12))
        self.b.hook('__showFind')
        self.assertLessEqual(self.b.js("document.querySelector('.controls').scrollWidth"), 836)
        self.assertGreaterEqual(self.b.js('url.getBoundingClientRect().width'), 150)
        self.assertLessEqual(self.b.js("document.querySelector('#newtab').getBoundingClientRect().right"), 836)
        active = self.b.js("document.querySelector('.tab.active').getBoundingClientRect().right")
        self.assertLessEqual(active, 836)


if __name__ == '__main__':
    unittest.main()
