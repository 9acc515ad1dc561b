"""Data the shell pushes into the pages: desk snapshots, chain feeds and tab strips."""

import copy

MARKUP = '<img src=x onerror="window.__pwned=1">'

PREFS = {'ctrl_scroll_zoom': True, 'homepage': 'selkan://home', 'restore_last': False,
         'show_zoom_chip': True, 'zoom': 1.0}

FRESH_DESK = {
    'bookmarks': [], 'downloads': '.', 'history': [], 'hosts_unsubmitted': [], 'last_url': '',
    'opt_in': False, 'paid_usdg': '0.000', 'pending_usdg': '0.000', 'pending_usdg_minor': 0,
    'pending_visits': 0, 'prefs': PREFS, 'rate': '$0.001 / visit', 'receipts': [], 'zoom': 1.0,
    'zoom_pct': 100,
}

HOSTS = ['news.example', 'docs.test', 'shop.example', 'mail.test']


def fresh_desk():
    return copy.deepcopy(FRESH_DESK)


def full_desk():
    """80 history rows (newest first), 12 bookmarks (oldest first), visits and receipts."""
    desk = fresh_desk()
    desk['history'] = [
        {'host': HOSTS[i % 4], 'title': f'Page {i}', 'ts': 1_700_000_000 - i * 60,
         'url': f'https://{HOSTS[i % 4]}/article/{i}'}
        for i in range(80)]
    desk['bookmarks'] = [
        {'title': f'Mark {i}', 'ts': 1_690_000_000 + i, 'url': f'https://{HOSTS[i % 4]}/saved/{i}'}
        for i in range(12)]
    desk.update({
        'opt_in': True, 'pending_visits': 7, 'hosts_unsubmitted': ['docs.test', 'news.example'],
        'pending_usdg_minor': 12000, 'pending_usdg': '0.012', 'paid_usdg': '2.500',
        'last_url': 'https://news.example/article/0',
        'receipts': [
            {'hosts': 3, 'id': 2, 'status': 'queued', 'ts': 1_700_000_100, 'usdg_minor': 9000, 'visits': 9},
            {'hosts': 1, 'id': 1, 'status': 'queued', 'ts': 1_699_000_000, 'usdg_minor': 3000, 'visits': 3},
        ],
        'prefs': dict(PREFS, homepage='https://start.example/', restore_last=True,
                      show_zoom_chip=False, zoom=1.25),
        'zoom': 1.25, 'zoom_pct': 125,
    })
    return desk


def hostile_desk():
    """Every text the user or a web site controls holds markup."""
    desk = fresh_desk()
    desk['history'] = [{'host': MARKUP, 'title': MARKUP, 'ts': 1_700_000_000, 'url': 'javascript:' + MARKUP}]
    desk['bookmarks'] = [{'title': MARKUP, 'ts': 1_700_000_000, 'url': 'https://x.example/' + MARKUP}]
    desk['hosts_unsubmitted'] = [MARKUP]
    desk['pending_visits'] = 1
    desk['prefs'] = dict(PREFS, homepage=MARKUP)
    return desk


USER = '0x1111111111111111111111111111111111111111'
DEX = '0x2222222222222222222222222222222222222222'
TOKEN = '0x5fc5360d0400a0fd4f2af552add042d716f1d168'
TRANSFER_HASH = '0x' + 'ab' * 32


def chain_feed(block=1000, tps=3.5, gas_used=2_000_000):
    txs = [
        {'hash': TRANSFER_HASH.upper().replace('0X', '0x'), 'from': USER, 'to': TOKEN, 'value': '0x0'},
        {'hash': '0x' + 'cd' * 32, 'from': USER, 'to': DEX, 'value': '0xde0b6b3a7640000'},
        {'hash': '0x' + 'ef' * 32, 'from': USER, 'to': DEX, 'value': '0x38d7ea4c68000'},
        {'hash': '0x' + '12' * 32, 'from': USER, 'to': None, 'value': '0x0'},
    ]
    feed = {
        'ok': True, 'chain_id': 4663, 'rpc': 'https://rpc.example.invalid', 'block': block,
        'hash': '0x' + '9f' * 32, 'gwei': '0.02 GWEI', 'base_fee': '0.01 GWEI', 'gas_used': gas_used,
        'l1': 19_000_000 + block, 'txs': 6, 'user_txs': 4, 'usdg': 1, 'load': gas_used / 8_000_000,
        'skipped': 2, 'tps': tps,
        'block_obj': {'number': hex(block), 'hash': '0x' + '9f' * 32, 'transactions': txs},
        'usdg_hashes': [TRANSFER_HASH, '0x' + '77' * 32],
    }
    return feed


def tabs(*titles, active=1):
    return {'active': active, 'tabs': [
        {'id': i + 1, 'title': title, 'url': f'https://site{i + 1}.example/'} for i, title in enumerate(titles)]}
