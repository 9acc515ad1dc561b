"""The home page: live dashboard from the chain feed, recent history and bookmarks."""

import unittest

import fixtures as fx
from harness import PageTest


def stat(key):
    return f'[data-stat="{key}"] .value'


class HomeTest(PageTest):
    def setUp(self):
        self.b.open('home.html')

    def points(self, chart):
        return self.b.js(f"(p => p ? p.getAttribute('points').trim().split(/\\s+/).length : 0)"
                         f"(document.querySelector('{chart} polyline'))")

    def test_asks_for_the_desk_on_load_and_shows_empty_lists_for_a_fresh_desk(self):
        self.assertPosted({'cmd': 'desk'})
        self.b.desk(fx.fresh_desk())
        self.assertEqual(self.b.texts('#history li'), ['No pages visited yet.'])
        self.assertIn('No bookmarks yet', self.b.text('#bookmarks'))

    def test_full_desk_lists_recent_pages_and_newest_bookmarks_which_open_through_the_shell(self):
        self.b.desk(fx.full_desk())
        titles = self.b.texts('#history .link')
        self.assertEqual(titles, [f'Page {i}' for i in range(8)])
        self.assertEqual(self.b.texts('#bookmarks .link')[:2], ['Mark 11', 'Mark 10'])
        self.b.clear_posts()
        self.b.click('#history .link')
        self.b.click('#bookmarks .link')
        self.b.click('#all-history')
        self.assertPosted({'cmd': 'go', 'url': 'https://news.example/article/0'},
                          {'cmd': 'go', 'url': 'https://mail.test/saved/11'},
                          {'cmd': 'pane', 'id': 'history'})

    def test_markup_in_titles_urls_and_hosts_stays_text(self):
        self.b.desk(fx.hostile_desk())
        self.assertEqual(self.b.text('#history .link'), fx.MARKUP)
        self.assertEqual(self.b.text('#history .host'), fx.MARKUP)
        self.assertEqual(self.b.text('#bookmarks .link'), fx.MARKUP)
        self.assertInert()

    def test_feed_fills_the_dashboard(self):
        self.assertEqual(self.b.text('#chain-status'), 'Waiting for the chain feed')
        self.b.chain(fx.chain_feed(block=1234, tps=3.5, gas_used=2_000_000))
        expected = {'block': '1234', 'hash': '0x9f9f9f\u20269f9f9f', 'gwei': '0.02 GWEI', 'base_fee': '0.01 GWEI',
                    'load': '25%', 'txs': '6', 'user_txs': '4', 'usdg': '1', 'tps': '3.50 tx/s', 'skipped': '2'}
        for key, shown in expected.items():
            with self.subTest(key):
                self.assertEqual(self.b.text(stat(key)), shown)
        self.assertEqual(self.b.text('#chain-status'), 'Live')
        self.assertIn('Chain 4663 through https://rpc.example.invalid', self.b.text('#network'))
        self.assertEqual(self.b.attr('.gauge-fill', 'stroke-dasharray'), '25.0 100')

    def test_malformed_feed_fields_show_a_dash_and_markup_stays_text(self):
        self.b.chain(dict(fx.chain_feed(), block='12', hash=fx.MARKUP, tps=None, load='x', gwei=5))
        self.assertEqual([self.b.text(stat(k)) for k in ('block', 'tps', 'load', 'gwei')],
                         ['\u2014', '\u2014 tx/s', '\u2014', '\u2014'])
        self.assertEqual(self.b.attr('[data-stat="hash"]', 'title'), fx.MARKUP)
        self.assertInert()

    def test_charts_take_one_point_per_block_and_keep_the_last_sixty(self):
        for block in (10, 11, 11, 12, 13):
            self.b.chain(fx.chain_feed(block=block, tps=block / 10))
        self.assertEqual(self.points('#tps-chart'), 4)
        self.assertEqual(self.points('#gas-chart'), 4)
        self.assertEqual(self.b.text('#tps-now'), '1.30 tx/s')
        for block in range(100, 170):
            self.b.chain(fx.chain_feed(block=block))
        self.assertEqual(self.points('#tps-chart'), 60)
        self.assertIn('last 60 blocks', self.b.attr('#tps-chart', 'aria-label'))

    def test_five_seconds_without_a_feed_shows_stale(self):
        self.b.chain(fx.chain_feed())
        self.b.js('const realNow = Date.now; Date.now = () => realNow() + 4000; undefined')
        self.b.pump(1.2)
        self.assertEqual(self.b.attr('#dash', 'data-state'), 'live')
        self.b.js('Date.now = () => realNow() + 7000; undefined')
        self.b.wait_for("document.querySelector('#dash').dataset.state === 'stale'")
        self.assertRegex(self.b.text('#chain-status'), r'^Stale: no feed for [78] s$')
        self.assertTrue(self.b.visible('#stale-note'))
        self.b.chain(fx.chain_feed(block=1001))
        self.assertEqual(self.b.attr('#dash', 'data-state'), 'live')
        self.assertFalse(self.b.visible('#stale-note'))


if __name__ == '__main__':
    unittest.main()
