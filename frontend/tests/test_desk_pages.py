"""History, bookmarks, settings and earn: pages fed by the desk snapshot."""

import unittest

import fixtures as fx
from harness import PageTest


class DeskPageTest(PageTest):
    page = None

    def setUp(self):
        self.b.open(self.page)
        self.assertPosted({'cmd': 'desk'})
        self.b.clear_posts()

    def confirm(self, opener, answer):
        """Opens an in-page confirmation and answers it; nothing may be posted before the answer."""
        self.b.click(opener)
        self.assertTrue(self.b.js("document.querySelector('dialog.confirm')?.open === true"))
        self.assertEqual(self.b.js('document.activeElement.textContent'), 'Cancel')
        self.assertPosted()
        self.b.click('dialog.confirm .danger' if answer else 'dialog.confirm .btn:not(.danger)')
        self.assertFalse(self.b.exists('dialog.confirm'))


class HistoryTest(DeskPageTest):
    page = 'history.html'

    def test_search_filters_by_title_address_and_site(self):
        self.b.desk(fx.full_desk())
        self.assertEqual(len(self.b.texts('#rows .link')), 80)
        cases = [('page 42', ['Page 42']), ('ARTICLE/7', ['Page 7'] + [f'Page {i}' for i in range(70, 80)]),
                 ('docs.test', [f'Page {i}' for i in range(1, 80, 4)])]
        for query, titles in cases:
            with self.subTest(query):
                self.b.type('#search', query)
                self.assertEqual(self.b.texts('#rows .link'), titles)
                self.assertEqual(self.b.text('#count'), f'{len(titles)} of 80')
        self.b.type('#search', 'nowhere')
        self.assertEqual(self.b.texts('#rows li'), ['Nothing in your history matches the search.'])

    def test_search_survives_a_fresh_snapshot(self):
        self.b.desk(fx.full_desk())
        self.b.type('#search', 'page 42')
        self.b.desk(fx.full_desk())
        self.assertEqual(self.b.texts('#rows .link'), ['Page 42'])

    def test_clear_is_posted_only_once_confirmed(self):
        self.b.desk(fx.full_desk())
        self.confirm('#clear', answer=False)
        self.assertPosted()
        self.confirm('#clear', answer=True)
        self.assertPosted({'cmd': 'clear', 'what': 'history'})
        self.b.desk(fx.fresh_desk())
        self.assertTrue(self.b.js('clear.disabled'))
        self.assertEqual(self.b.texts('#rows li'), ['No history yet.'])

    def test_rows_open_through_the_shell_and_markup_stays_text(self):
        self.b.desk(fx.hostile_desk())
        self.assertEqual(self.b.text('#rows .link'), fx.MARKUP)
        self.assertEqual(self.b.text('#rows .url'), 'javascript:' + fx.MARKUP)
        self.b.type('#search', 'onerror')
        self.assertEqual(len(self.b.texts('#rows .link')), 1)
        self.b.clear_posts()
        self.b.click('#rows .link')
        self.assertPosted({'cmd': 'go', 'url': 'javascript:' + fx.MARKUP})
        self.assertInert()


class BookmarksTest(DeskPageTest):
    page = 'bookmarks.html'

    def test_lists_newest_first_and_opens_through_the_shell(self):
        self.b.desk(fx.full_desk())
        titles = self.b.texts('#rows .link')
        self.assertEqual(titles, [f'Mark {i}' for i in range(11, -1, -1)])
        self.b.click('#rows li:nth-child(2) .link')
        self.assertPosted({'cmd': 'go', 'url': 'https://shop.example/saved/10'})

    def test_clear_is_confirmed_and_disabled_when_empty(self):
        self.b.desk(fx.hostile_desk())
        self.assertEqual(self.b.text('#rows .link'), fx.MARKUP)
        self.assertInert()
        self.confirm('#clear', answer=True)
        self.assertPosted({'cmd': 'clear', 'what': 'bookmarks'})
        self.b.desk(fx.fresh_desk())
        self.assertTrue(self.b.js('clear.disabled'))


class SettingsTest(DeskPageTest):
    page = 'settings.html'

    def checked(self):
        return self.b.js("Object.fromEntries([...document.querySelectorAll('input[data-pref]')].map(b => [b.dataset.pref, b.checked]))")

    def test_shows_the_stored_preferences(self):
        self.b.desk(fx.full_desk())
        self.assertEqual(self.b.js('homepage.value'), 'https://start.example/')
        self.assertEqual(self.checked(), {'restore_last': True, 'show_zoom_chip': False, 'ctrl_scroll_zoom': True})
        self.assertEqual(self.b.js('zoom.value'), '125')
        self.assertEqual(self.b.text('#downloads'), '.')
        self.b.desk(fx.fresh_desk())
        self.assertEqual(self.checked(), {'restore_last': False, 'show_zoom_chip': True, 'ctrl_scroll_zoom': True})

    def test_switches_post_their_preference(self):
        self.b.desk(fx.fresh_desk())
        for key, value in [('restore_last', True), ('show_zoom_chip', False), ('ctrl_scroll_zoom', False)]:
            with self.subTest(key):
                self.b.clear_posts()
                self.b.click(f'input[data-pref="{key}"]')
                self.assertPosted({'cmd': 'pref', 'key': key, 'value': value})

    def test_home_page_is_saved_by_enter_save_and_reset_and_not_overwritten_while_typed(self):
        self.b.desk(fx.full_desk())
        self.b.type('#homepage', 'https://mine.example/')
        self.b.desk(fx.full_desk())
        self.assertEqual(self.b.js('homepage.value'), 'https://mine.example/')
        self.b.key('#homepage', 'Enter')
        self.b.click('#homepage-save')
        self.b.click('#homepage-reset')
        self.assertPosted({'cmd': 'pref', 'key': 'homepage', 'value': 'https://mine.example/'},
                          {'cmd': 'pref', 'key': 'homepage', 'value': 'https://mine.example/'},
                          {'cmd': 'pref', 'key': 'homepage', 'value': 'selkan://home'})

    def test_zoom_level_posts_zoomset_and_follows_the_zoom_hook(self):
        self.b.desk(fx.fresh_desk())
        self.b.js("zoom.value = '150'; zoom.dispatchEvent(new Event('change')); undefined")
        self.assertPosted({'cmd': 'zoomset', 'factor': 1.5})
        self.b.hook('__setZoom', 123, True)
        self.assertEqual(self.b.js('zoom.value'), '123')
        self.assertIn('123%', self.b.texts('#zoom option'))

    def test_each_clear_is_confirmed_before_it_is_posted(self):
        self.b.desk(fx.full_desk())
        for what in ['history', 'bookmarks', 'visits', 'all']:
            with self.subTest(what):
                self.confirm(f'button[data-clear="{what}"]', answer=False)
                self.assertPosted()
                self.confirm(f'button[data-clear="{what}"]', answer=True)
                self.assertPosted({'cmd': 'clear', 'what': what})
                self.b.clear_posts()


class EarnTest(DeskPageTest):
    page = 'earn.html'

    def shown(self):
        return {key: self.b.text(f'#{key}') for key in ['visits', 'hosts-count', 'pending', 'paid', 'rate']}

    def test_fresh_desk_is_opted_out_with_nothing_to_submit(self):
        self.b.desk(fx.fresh_desk())
        self.assertEqual(self.b.attr('#optin', 'aria-checked'), 'false')
        self.assertEqual(self.shown(), {'visits': '0', 'hosts-count': '0', 'pending': '0.000 USDG',
                                        'paid': '0.000 USDG', 'rate': '$0.001 / visit'})
        self.assertTrue(self.b.js('submit.disabled'))
        self.assertTrue(self.b.visible('#no-receipts'))
        self.assertFalse(self.b.visible('.receipts'))

    def test_full_desk_shows_amounts_hosts_and_receipts_and_posts_toggle_and_submit(self):
        self.b.desk(fx.full_desk())
        self.assertEqual(self.b.attr('#optin', 'aria-checked'), 'true')
        self.assertEqual(self.shown(), {'visits': '7', 'hosts-count': '2', 'pending': '0.012 USDG',
                                        'paid': '2.500 USDG', 'rate': '$0.001 / visit'})
        self.assertEqual(self.b.texts('#hosts li'), ['docs.test', 'news.example'])
        rows = self.b.js("[...document.querySelectorAll('#receipts tr')].map(r => [...r.cells].map(c => c.innerText))")
        self.assertEqual([[r[0], r[2], r[3], r[4], r[5]] for r in rows],
                         [['#2', '9', '3', '0.009', 'queued'], ['#1', '3', '1', '0.003', 'queued']])
        self.assertEqual(self.b.text('#submit'), 'Submit 7 visits')
        self.b.click('#optin')
        self.b.click('#submit')
        self.assertPosted({'cmd': 'earn-toggle'}, {'cmd': 'earn-submit'})

    def test_hosts_with_markup_stay_text(self):
        self.b.desk(fx.hostile_desk())
        self.assertEqual(self.b.texts('#hosts li'), [fx.MARKUP])
        self.assertInert()


if __name__ == '__main__':
    unittest.main()
