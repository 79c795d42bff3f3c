#!/usr/bin/env python3
"""Writes the hand-made seed inputs of every fuzz target into corpus/<target>/.
Each seed is a small, valid or nearly valid input of the layout its target
reads (see the target's source); run again after changing a layout."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def put(target, name, data):
    folder = os.path.join(HERE, 'corpus', target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), 'wb') as f:
        f.write(data)


def w32(v):
    return struct.pack('<I', v & 0xFFFFFFFF)


# item_list: first (int32), span word (% 2000 - 2)
for name, first, span in [('one_to_255', 1, 256), ('zero_zero', 0, 2), ('near_int_max', 0x7FFFFFFD, 6),
                          ('int_min', -0x80000000, 7), ('empty', 5, 0), ('negative', -3, 10)]:
    put('item_list', name, w32(first) + w32(span))

# text_pieces: separator up to 0xFF, then the joined text
for name, sep, text in [('star', b'*', b'hello*there*!!!'), ('double_dash', b'--', b'x--y----z--'),
                        ('empty_separator', b'', b'abc'), ('twenty', b',', b','.join(b'%d' % i for i in range(20))),
                        ('overlap', b'aa', b'aaaaa'), ('comma_equals', b'=', b'a=1,b=2=')]:
    put('text_pieces', name, sep + b'\xff' + text)

# preset_text: odd first byte = a stored text; even = 16 float levels
put('preset_text', 'stored_text', b'\x01' + bytes(range(1, 81)))
put('preset_text', 'short_text', b'\x01' + b'\x01\x01\x7f')
put('preset_text', 'damaged_text', b'\x01' + b'\xff' * 90)
put('preset_text', 'levels', b'\x00' + b''.join(struct.pack('<f', v) for v in
                                                [0.0, -0.0, 1.0, 0.1, -10.0, 1e-40, 3.4e38, 1e-3] * 2))

# switch_store: preset (int32), then the stored text
put('switch_store', 'all_off', w32(2) + b'\x01' * 512)
put('switch_store', 'pattern', w32(7) + b'\x01\x02' * 256)
put('switch_store', 'short', w32(-5) + b'\x02\x02\x01')
put('switch_store', 'long', w32(0x7FFFFFFF) + b'\x02' * 600)
put('switch_store', 'absent', w32(1))

# item_store: odd first byte = a stored text; even = items cut at 0xFF
for name, text in [('two_items', b'a,,b,,;'), ('no_items', b',,;'), ('comma_items', b'a,,,,b,,;'),
                   ('commas', b',,,,,,x,,;'), ('semicolon', b'a,,b;c,,d,,;'), ('unterminated', b'abc')]:
    put('item_store', name, b'\x01' + text)
put('item_store', 'written', b'\x00' + b'\xff'.join([b'first', b'ab;', b'x y', b'\xc3\xa9t\xc3\xa9']))
put('item_store', 'too_many', b'\x00' + b'\xff'.join([b'item%03d' % i for i in range(150)]))

# text_conversion: terminated?, UTF-16 first?, text
put('text_conversion', 'ascii', b'\x00\x00hello')
put('text_conversion', 'utf8', b'\x01\x00caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb5')
put('text_conversion', 'malformed', b'\x00\x00\xc3\x28\xa0\xa1\xed\xa0\x80\xf5')
put('text_conversion', 'utf16_pairs', b'\x00\x01' + 'a\u00e9\U0001F3B5'.encode('utf-16-le'))
put('text_conversion', 'utf16_lone', b'\x00\x01' + b'\x00\xd8a\x00\x00\xdc')

# shared_table: holders, size field, real data pages (byte), header words, rows word, byte
for name, holders, size, pages, rows in [('ours', 0, 4096, 1, 2), ('size_wraps', 0, 0xFFFFF000, 1, 1000),
                                         ('holders_at_max', 0x7FFFFFFE, 8192, 2, 5), ('small', 3, 4096, 1, 100),
                                         ('size_beyond_real', 0, 65536, 1, 40)]:
    put('shared_table', name, w32(holders) + w32(size) + bytes([pages]) + w32(rows) + w32(0) + w32(rows) + b'\x01')


def chunk(cid, body, pad=True):
    data = cid + struct.pack('<I', len(body)) + body
    if pad and len(body) % 2:
        data += b'\x00'
    return data


def wav(tag, channels, bits, frames, pre_fmt=b'', pre_data=b'', rate=44100):
    block = channels * bits // 8
    fmt = struct.pack('<HHIIHH', tag, channels, rate, rate * block, block, bits)
    sample = bytes((i * 37 + 11) & 0xFF for i in range(frames * block))
    body = b'WAVE' + pre_fmt + chunk(b'fmt ', fmt) + pre_data + chunk(b'data', sample)
    return b'RIFF' + struct.pack('<I', len(body)) + body


LIST = chunk(b'LIST', b'INFOICMT' + struct.pack('<I', 13) + b'odd comment!\x00')  # 25-byte body
# wav_loader: LoFi pick, stereo byte, gain byte, then the file
put('wav_loader', 'pcm16_mono', b'\x00\x00\x00' + wav(1, 1, 16, 100))
put('wav_loader', 'pcm24_stereo_planar', b'\x01\x01\x01' + wav(1, 2, 24, 77))
put('wav_loader', 'pcm32_stereo_mix', b'\x02\x00\x00' + wav(1, 2, 32, 64))
put('wav_loader', 'float_mono_lofi16', b'\x04\x00\x00' + wav(3, 1, 32, 300))
put('wav_loader', 'list_before_data', b'\x00\x00\x01' + wav(1, 1, 16, 50, pre_data=LIST))
put('wav_loader', 'list_before_fmt', b'\x00\x00\x01' + wav(1, 1, 16, 50, pre_fmt=LIST))
put('wav_loader', 'unpadded_list', b'\x00\x00\x01' + wav(1, 1, 16, 72, pre_data=chunk(b'LIST', b'x' * 25, pad=False)))
put('wav_loader', 'truncated', b'\x00\x00\x00' + wav(1, 1, 16, 100)[:70])
put('wav_loader', 'bad_bits', b'\x00\x00\x00' + wav(1, 1, 8, 100))
put('wav_loader', 'lofi_5', b'\x08\x00\x00' + wav(1, 1, 16, 100))

# sample_converters: format, LoFi pick, layout, peak, size slack, then the chunk body
body = bytes((i * 53 + 7) & 0xFF for i in range(960))
for fmt in range(4):
    for pick, lofi in [(0, 1), (1, 2), (4, 16)]:
        for layout in range(3):
            put('sample_converters', 'f%d_l%d_c%d' % (fmt, lofi, layout), bytes([fmt, pick, layout, 1, 0]) + body)
put('sample_converters', 'odd_tail', bytes([1, 2, 0, 0, 0]) + body[:101])
put('sample_converters', 'float_specials', bytes([3, 0, 0, 1, 0]) + b''.join(
    struct.pack('<f', v) for v in [float('nan'), float('inf'), -float('inf'), 1.5, -2.0, 1e-45, 0.5, -0.25]))

# folder_list: echo, shape, file count, names (0xFF-cut), directory, extension, ...
def folder(echo, shape, names, rest=b''):
    return bytes([echo, shape, len(names)]) + b''.join(n + b'\xff' for n in names) + rest


names = [b'a.wav', b'Kick=7.wav', b'b.wav', b'c,d.wav', b'x.txt', b'\xc3\xa9.wav']
put('folder_list', 'fresh_all', folder(0, 0x80, names, b'\xff' + b'\x04\x03\x04\x05\x06'))
put('folder_list', 'restored_wav', folder(1, 0x01, names, b'\xff' + b'wav\xff' + b'\x03\x04\x05'))
put('folder_list', 'queued_sub', folder(1, 0xE0, names, b'*\xff' + b'\x05\x03\x04\x05\x06\x07'))
put('folder_list', 'never_hidden', folder(2, 0x82, names, b'\xff\x02\x03\x04'))
put('folder_list', 'dotdot', folder(0, 0x80, names, b'..\\x\xff\x03\x04'))
put('folder_list', 'raw_reply', folder(0, 0x9C, names, b'\xff' + 'C:\\dir\\dummy.txt'.encode('utf-16-le')))
