"""The toolbar and sidebar pages in the engine: what they show and what they post."""

import unittest

import fixtures as fx
from harness import PageTest


class ToolbarTest(PageTest):
    size = (1216, 56)

    def setUp(self):
        self.b.open('toolbar.html')

    def test_tabs_show_their_labels_as_text_and_mark_the_active_one(self):
        self.b.hook('__setTabs', fx.tabs('News', fx.MARKUP, '', active=2))
        self.assertEqual(self.b.texts('.tab-select'), ['News', fx.MARKUP, 'https://site3.example/'])
        self.assertEqual(self.b.js("[...document.querySelectorAll('.tab-select')].map(t => t.getAttribute('aria-current'))"),
                         [None, 'page', None])
        self.assertInert()
        self.b.hook('__setTabs', fx.tabs('Only', active=1))
        self.assertEqual(self.b.texts('.tab-select'), ['Only'])

    def test_tab_controls_post_the_tab_id(self):
        self.b.hook('__setTabs', fx.tabs('a', 'b', 'c'))
        cases = [
            ('.tab[data-id="3"] .tab-select', {'cmd': 'selecttab', 'id': 3}),
            ('.tab[data-id="2"] .tab-close', {'cmd': 'closetab', 'id': 2}),
            ('#newtab', {'cmd': 'newtab'}),
            ('#back', {'cmd': 'back'}),
            ('#forward', {'cmd': 'forward'}),
            ('#reload', {'cmd': 'reload'}),
            ('#home', {'cmd': 'home'}),
            ('#star', {'cmd': 'star'}),
        ]
        for selector, message in cases:
            with self.subTest(selector):
                self.b.clear_posts()
                self.b.click(selector)
                self.assertPosted(message)

    def test_enter_in_the_address_field_posts_go_with_the_typed_text(self):
        self.b.type('#url', '  ')
        self.b.key('#url', 'Enter')
        self.assertPosted()
        self.b.type('#url', 'example.org/a b')
        self.b.key('#url', 'Enter')
        self.assertPosted({'cmd': 'go', 'url': 'example.org/a b'})

    def test_set_url_leaves_text_the_user_is_typing_and_escape_restores(self):
        self.b.hook('__setUrl', 'https://first.example/')
        self.assertEqual(self.b.js('url.value'), 'https://first.example/')
        self.b.type('#url', 'half-typ')
        self.b.hook('__setUrl', 'https://second.example/')
        self.assertEqual(self.b.js('url.value'), 'half-typ')
        self.b.key('#url', 'Escape')
        self.assertEqual(self.b.js('url.value'), 'https://second.example/')
        self.b.hook('__setUrl', 'https://third.example/')
        self.assertEqual(self.b.js('url.value'), 'https://third.example/')

    def test_internal_addresses_are_shown_in_the_form_a_user_can_type_back(self):
        cases = [
            ('http://selkan.localhost/home.html', 'selkan://home'),
            ('http://selkan.localhost/settings.html', 'selkan://settings'),
            ('http://selkan.localhost/zmail.html', 'selkan://zmail'),
            ('http://selkan.localhost/pane.html?id=vault', 'selkan://vault'),
            # Forms that would not lead back to the same page stay as they are.
            ('http://selkan.localhost/pane.html?id=wallet', 'http://selkan.localhost/pane.html?id=wallet'),
            ('http://selkan.localhost/pane.html?id=a?b', 'http://selkan.localhost/pane.html?id=a?b'),
            ('http://selkan.localhost/toolbar.html', 'http://selkan.localhost/toolbar.html'),
            ('https://example.org/home.html', 'https://example.org/home.html'),
            ('', ''),
        ]
        for url, shown in cases:
            with self.subTest(url):
                self.b.hook('__setUrl', url)
                self.assertEqual(self.b.js('url.value'), shown)

    def test_focus_url_focuses_and_selects_the_address(self):
        self.b.hook('__setUrl', 'https://example.org/')
        self.b.hook('__focusUrl')
        self.assertEqual(self.b.focused(), 'url')
        self.assertEqual(self.b.js('[url.selectionStart, url.selectionEnd]'), [0, len('https://example.org/')])

    def test_star_shows_the_bookmark_state(self):
        for starred in (True, False):
            with self.subTest(starred=starred):
                self.b.hook('__setStar', starred)
                self.assertEqual(self.b.attr('#star', 'aria-pressed'), 'true' if starred else 'false')
                self.assertEqual(self.b.attr('#star', 'aria-label'), 'Remove bookmark' if starred else 'Bookmark this page')

    def test_find_bar_opens_posts_queries_and_closes_on_escape(self):
        self.assertFalse(self.b.visible('#findbar'))
        self.b.hook('__showFind')
        self.assertTrue(self.b.visible('#findbar'))
        self.assertEqual(self.b.focused(), 'find')
        self.b.type('#find', 'needle')
        self.b.key('#find', 'Enter')
        self.assertPosted({'cmd': 'find', 'q': 'needle'}, {'cmd': 'find', 'q': 'needle'})
        self.b.key('#find', 'Escape')
        self.assertFalse(self.b.visible('#findbar'))

    def test_zoom_chip_follows_the_preference_and_resets_on_click(self):
        self.b.hook('__setZoom', 150, True)
        self.assertTrue(self.b.visible('#zoom'))
        self.assertEqual(self.b.text('#zoom'), '150%')
        self.b.click('#zoom')
        self.assertPosted({'cmd': 'zoomreset'})
        self.b.hook('__setZoom', 150, False)
        self.assertFalse(self.b.visible('#zoom'))

    def test_chain_status_goes_from_waiting_to_live_to_stale(self):
        self.assertEqual(self.b.attr('#chain', 'data-state'), 'waiting')
        self.b.chain(fx.chain_feed(block=4242, tps=1.25))
        self.assertEqual(self.b.attr('#chain', 'data-state'), 'live')
        self.assertEqual(self.b.text('#chain'), 'block 4242 \u00b7 0.02 GWEI \u00b7 1.3 tx/s')
        self.b.js('const realNow = Date.now; Date.now = () => realNow() + 6000; undefined')
        self.b.wait_for("document.querySelector('#chain').dataset.state === 'stale'")
        self.assertIn('block 4242', self.b.text('#chain'))
        self.b.click('#chain')
        self.assertPosted({'cmd': 'go', 'url': 'selkan://home'})


class SidebarTest(PageTest):
    size = (64, 744)

    def test_each_button_opens_its_page(self):
        self.b.open('sidebar.html')
        expected = {'Home': {'cmd': 'home'}}
        for pane in ['Wallet', 'Swap', 'Stake', 'Bridge', 'Earn', 'Dapps', 'History', 'Bookmarks', 'Settings']:
            expected[pane] = {'cmd': 'pane', 'id': pane.lower()}
        labels = self.b.js("[...document.querySelectorAll('nav button')].map(b => b.getAttribute('aria-label'))")
        self.assertEqual(labels, list(expected))
        for index, label in enumerate(labels):
            with self.subTest(label):
                self.b.clear_posts()
                self.b.click(f'nav button:nth-of-type({index + 1})')
                self.assertPosted(expected[label])


if __name__ == '__main__':
    unittest.main()
