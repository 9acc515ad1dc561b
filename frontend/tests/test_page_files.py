"""The page files themselves: every file the shell loads exists, each page locks itself to its
own scripts and styles, and no script builds markup from text or reaches the network."""

import os
import re
import unittest

FRONTEND = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

SHELL_PAGES = ['sidebar.html', 'toolbar.html', 'home.html', 'settings.html', 'bookmarks.html', 'history.html',
               'earn.html', 'dapps.html', 'bridge.html', 'stake.html', 'swap.html', 'id.html', 'zmail.html',
               'card.html', 'pay.html', 'wallet.html', 'pane.html']

MARKUP_SINKS = re.compile(r'\binnerHTML\b|\bouterHTML\b|insertAdjacentHTML|document\.write|\beval\s*\(|new\s+Function\b'
                          r'|createContextualFragment|DOMParser|setAttribute\(\s*[\'"](?:on\w+|style|href|src)[\'"]')


def read(name):
    with open(os.path.join(FRONTEND, name), encoding='utf-8') as f:
        return f.read()


def files(ext):
    return sorted(n for n in os.listdir(FRONTEND) if n.endswith(ext))


def policy(html):
    match = re.search(r'<meta http-equiv="Content-Security-Policy" content="([^"]*)">', html)
    if not match:
        return None
    return {d.split()[0]: d.split()[1:] for d in (p.strip() for p in match.group(1).split(';')) if d}


class PageFilesTest(unittest.TestCase):
    def test_every_page_the_shell_loads_is_there(self):
        self.assertEqual(sorted(set(SHELL_PAGES) - set(files('.html'))), [])

    def test_every_page_allows_only_its_own_scripts_and_styles(self):
        for name in files('.html'):
            with self.subTest(name):
                html = read(name)
                self.assertEqual(policy(html), {'default-src': ["'none'"], 'script-src': ["'self'"],
                                                'style-src': ["'self'"], 'base-uri': ["'none'"],
                                                'form-action': ["'none'"]})
                self.assertNotRegex(html, r'<script(?![^>]*\bsrc=)[^>]*>', 'inline script')
                self.assertNotRegex(html, r'\s(?:style|on\w+)=', 'inline style or handler')

    def test_resources_are_relative_and_exist(self):
        refs = []
        for name in files('.html'):
            refs += [(name, r) for r in re.findall(r'\s(?:src|href)="([^"]*)"', read(name))]
        for name in files('.js'):
            refs += [(name, r) for r in re.findall(r'^import .* from \'([^\']*)\';$', read(name), re.M)]
        self.assertGreater(len(refs), 40)
        for name, ref in refs:
            with self.subTest(f'{name}: {ref}'):
                self.assertRegex(ref, r'^(\./)?[\w-]+\.(js|css)$')
                self.assertTrue(os.path.isfile(os.path.join(FRONTEND, ref)))
        self.assertNotRegex(read('selkan.css'), r'url\(|@import')

    def test_no_script_turns_text_into_markup(self):
        for name in files('.js'):
            with self.subTest(name):
                self.assertEqual(MARKUP_SINKS.findall(read(name)), [])


if __name__ == '__main__':
    unittest.main()
