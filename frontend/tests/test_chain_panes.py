"""Wallet, swap, stake and the other chain panes: real feed and desk data, no pretend controls."""

import unittest

import fixtures as fx
from harness import PageTest

# What each pane must show once fed: section titles, and whether it asks for the desk.
PANES = {
    'wallet.html': (['Your earn balance', 'Token transfers', 'Transactions in the newest block', 'Network'], True),
    'swap.html': (['Network', 'Token transfers', 'Transactions in the newest block'], False),
    'stake.html': (['Newest block', 'Network'], False),
    'bridge.html': (['Network', 'Newest block'], False),
    'dapps.html': (['Contracts called in the newest block', 'Transactions in the newest block'], False),
    'id.html': (['What this browser keeps about you'], True),
    'zmail.html': (['Network'], False),
    'card.html': (['Your earn balance', 'Token transfers'], True),
    'pay.html': (['Token transfers', 'Network'], False),
    'pane.html?id=vault': (['Network'], False),
}

OPENABLE = {'earn', 'history', 'bookmarks', 'settings'}


class ChainPaneTest(PageTest):
    def test_every_pane_shows_its_sections_and_only_real_controls(self):
        for page, (sections, wants_desk) in PANES.items():
            with self.subTest(page):
                self.b.open(page)
                self.assertEqual(self.b.posts(), [{'cmd': 'desk'}] if wants_desk else [])
                self.b.desk(fx.full_desk())
                self.b.chain(fx.chain_feed())
                self.assertEqual(self.b.texts('main section > h2'), sections)
                self.assertEqual(self.b.js("document.querySelectorAll('input, select, textarea').length"), 0)
                self.b.clear_posts()
                self.b.js("document.querySelectorAll('button').forEach(b => b.click()); undefined")
                for message in self.b.posts():
                    self.assertEqual(message['cmd'], 'pane')
                    self.assertIn(message['id'], OPENABLE)

    def test_network_and_block_figures_come_from_the_feed(self):
        self.b.open('bridge.html')
        self.b.chain(fx.chain_feed(block=777))
        shown = self.b.js("Object.fromEntries([...document.querySelectorAll('[data-stat]')]"
                          ".map(t => [t.dataset.stat, t.querySelector('.value').innerText]))")
        self.assertEqual({k: shown[k] for k in ('chain_id', 'block', 'l1', 'rpc', 'txs', 'skipped')},
                         {'chain_id': '4663', 'block': '777', 'l1': '19000777', 'rpc': 'https://rpc.example.invalid',
                          'txs': '6', 'skipped': '2'})

    def test_transactions_mark_token_transfers_whatever_the_case_of_the_hash(self):
        self.b.open('wallet.html')
        self.b.chain(fx.chain_feed())
        rows = self.b.js("[...document.querySelectorAll('.tx')].map(r => [r.querySelector('.amount').innerText,"
                         " !!r.querySelector('.badge'), r.querySelector('.route').innerText])")
        self.assertEqual([r[:2] for r in rows], [['0 ETH', True], ['1 ETH', False], ['0.001 ETH', False], ['0 ETH', False]])
        self.assertIn('new contract', rows[3][2])
        self.assertIn('The first 4 of 6.', self.b.text('main'))
        self.assertEqual(self.b.texts('.hashes li'), [fx.TRANSFER_HASH, '0x' + '77' * 32])

    def test_lists_keep_the_block_they_show_until_a_new_block_arrives(self):
        self.b.open('pay.html')
        self.b.chain(fx.chain_feed(block=50))
        repeat = dict(fx.chain_feed(block=50), usdg_hashes=[])
        self.b.chain(repeat)
        self.assertEqual(len(self.b.texts('.hashes li')), 2)
        self.b.chain(dict(fx.chain_feed(block=51), usdg_hashes=[]))
        self.assertEqual(self.b.texts('.hashes li'), [])
        self.assertIn('No token transfers', self.b.text('main'))

    def test_dapps_ranks_contracts_by_calls(self):
        self.b.open('dapps.html')
        self.b.chain(fx.chain_feed())
        self.assertEqual(self.b.texts('.contracts li .mono'), [fx.DEX, fx.TOKEN])
        self.assertEqual(self.b.texts('.contracts li .muted'), ['2 calls', '1 call'])

    def test_markup_in_the_feed_and_in_the_pane_id_stays_text(self):
        self.b.open('pane.html?id=' + fx.MARKUP.replace(' ', '%20'))
        self.assertEqual(self.b.text('#pane-id'), fx.MARKUP)
        self.b.open('dapps.html')
        feed = fx.chain_feed()
        feed['block_obj']['transactions'] = [{'hash': fx.MARKUP, 'from': fx.MARKUP, 'to': fx.MARKUP, 'value': fx.MARKUP}]
        self.b.chain(feed)
        self.assertEqual(self.b.texts('.contracts li .mono'), [fx.MARKUP.lower()])
        self.assertEqual(self.b.text('.tx .amount'), '\u2014')
        self.assertInert()

    def test_profile_counts_what_the_desk_keeps(self):
        self.b.open('id.html')
        self.b.desk(fx.full_desk())
        tiles = self.b.js("Object.fromEntries([...document.querySelectorAll('.stat')]"
                          ".map(t => [t.querySelector('.label').innerText, t.querySelector('.value').innerText]))")
        self.assertEqual(tiles, {'Bookmarks': '12', 'Receipts': '2', 'Counting visits': 'On',
                                 'Home page': 'https://start.example/', 'Downloads folder': '.'})


if __name__ == '__main__':
    unittest.main()
