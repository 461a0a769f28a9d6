#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets fed with what the console
sends: traffic the simulated console sends (identity, data sets of every
kind, link messages, meters, KP-9 data) and the broken cases (truncated,
oversized, short bodies, other models and device bytes, broken identity
replies, seeded random bytes). Byte 0 of each file is the target's own:
  console_link_receive: the routing (1: a transfer expecting 10 00 01 00;
    0: online);
  console_online: the application's state and options (bits 0-1 online,
    waiting for the identity, a transfer from or to the console; bits 2 and
    3 the scenes and libraries options; bit 4 the lock question answered
    OK; bits 5-7 how many of the link's 100 ms ticks follow: 0, 1, 2, 3,
    10, 21, 300 (the transfer's time-out) or 600);
  socket_framing: the size of the pieces written to the socket (0: 512).
The rest is MIDI bytes. With a folder argument, only the first corpus is
written there."""

import os
import random
import sys


def checksum(bs):
    return (-sum(bs)) & 0x7F


def put1(address, data, device=0x10, model=0x24):
    addr = [(address >> s) & 0x7F for s in (24, 16, 8, 0)]
    body = addr + [b & 0x7F for b in data]
    return bytes([0xF0, 0x7D, device, 0, 0, model, 0x12] + body + [checksum(body), 0xF7])


def identity(device=0x10, family=0x02, revision=(0, 0, 0, 0)):
    return bytes([0xF0, 0x7E, device, 0x06, 0x02, 0x7D, 0x24, family, 0x00, 0x01] + list(revision) + [0xF7])


def pack(data):
    out = []
    for at in range(0, len(data), 7):
        group = data[at:at + 7]
        high = 0
        for i, b in enumerate(group):
            out.append(b & 0x7F)
            high |= (b >> 7) << (6 - i)
        out.append(high)
    return out


def nibbles(value, count):
    return [(value >> (4 * i)) & 0xF for i in range(count - 1, -1, -1)]


def library_message(address, header, packed, device=0x10, model=0x24):
    """A recorded library message: 128 payload bytes per frame at consecutive addresses."""
    payload = header + packed
    linear = ((address >> 3) & 0xFE00000) | ((address >> 2) & 0x1FC000) | ((address >> 1) & 0x3F80) | (address & 0x7F)
    out = b""
    for at in range(0, max(len(payload), 1), 128):
        a = linear + at
        packed_address = ((a << 3) & 0x7F000000) | ((a << 2) & 0x7F0000) | ((a << 1) & 0x7F00) | (a & 0x7F)
        out += put1(packed_address, payload[at:at + 128], device=device, model=model)
    return out


def entry(address, number, data, locked=0):
    packed = pack(data)
    header = [number >> 7 & 0x7F, number & 0x7F] + nibbles(0, 4) + [locked, 0] + nibbles(len(packed), 8)
    return library_message(address, header, packed)


def cases():
    rnd = random.Random(52)
    yield "identity_then_level", 0, identity(0x11) + put1(0x04000016, [0x40, 0x00], device=0x11)
    yield "channel_block", 0, put1(0x04030000, [0x41, 0x42, 0x43, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 2, 3, 0x3F, 0x7F])
    yield "from_reserved", 0, put1(0x04030008, [0] * 6 + [0x21, 0, 5, 6, 0x7F, 0x7F])
    yield "grouped_sends", 0, put1(0x04070410, list(range(64)))
    yield "main_c", 0, put1(0x05020000, list(range(34)))
    yield "system_block", 1, put1(0x10000100, [rnd.randrange(128) for _ in range(48)])
    yield "system_low", 0, put1(0x10000000, [1] * 48)
    yield "zira_ports", 1, put1(0x10007100, list(range(45))) + put1(0x10007200, [0x7F] + [1] * 44)
    yield "board_kinds", 0, put1(0x01020000, [2]) + put1(0x00020000, [2, 5, 6, 0xA, 5, 0xB, 0xC, 1, 2])
    yield "board_lone_nibble", 0, put1(0x00020004, [9]) + put1(0x00020003, [7])
    yield "fx_unit", 0, put1(0x0C010001, [12, 0, 0]) + put1(0x0C010110, [rnd.randrange(128) for _ in range(120)])
    yield "geq_unit", 0, put1(0x0C110001, [12]) + put1(0x0C110110, [rnd.randrange(128) for _ in range(64)])
    yield "link_messages", 0, (put1(0x22000002, [5]) + put1(0x22000008, [2, 0x2C]) + put1(0x22000010, [1] * 13)
                               + put1(0x21060000, [1, 2, 1]) + put1(0x0F7F7F00, [3]))
    yield "meters", 0, put1(0x10100100, [0, 8, 5, 1, 0, 0x7F]) + bytes([0xA0, 0x05, 0x40, 0xA1, 0x7F, 0x7F])
    yield "unit_data", 0, put1(0x01000302, [7, 0, 0, 0, 1], device=5, model=0x38) + put1(0x000A0100, [1] * 10, device=9, model=0x38)
    yield "tempo_and_all_setup", 0, put1(0x0F000000, [9, 0x30, 1]) + put1(0x0E050100, [1, 2, 3])
    yield "wrong_checksum", 0, put1(0x04000016, [0x40, 0x00])[:-2] + bytes([0x00, 0xF7])
    yield "other_device", 0, put1(0x04000016, [0x40, 0x00], device=0x12)
    yield "other_model", 0, put1(0x04000016, [0x40, 0x00], model=0x25)
    yield "broken_identity", 0, identity(family=0x03) + identity()[:-1] + bytes([0, 0xF7]) + identity()[:12] + bytes([0xF7])
    yield "ten_and_eleven", 0, bytes([0xF0, 0x7D, 0x10, 0, 0, 0x24, 0x12, 4, 0, 0, 0x16, 0xF7]) + put1(0x04000016, [])
    yield "short_bodies", 0, bytes([0xF0, 0xF7, 0xF0, 0x7D, 0xF7, 0xF0, 0x7D, 0x10, 0, 0, 0x24, 0xF7])
    yield "truncated", 0, put1(0x04000016, [0x40, 0x00])[:9] + bytes([0x90, 0x40, 0x40]) + put1(0x04000016, [1, 2])[:-1]
    yield "oversized", 1, bytes([0xF0, 0x7D, 0x10, 0, 0, 0x24, 0x12, 0x10, 0, 1, 0]) + bytes([1] * 700) + bytes([0xF7])
    yield "transfer_block_done", 1, put1(0x10000100, [0] * 48) + put1(0x30450000, [0])
    mix_random = random.Random(64)
    mix = [mix_random.randrange(256) for _ in range(14960)]
    yield "transfer_current_mix", 1, entry(0x20400000, 0, mix)
    yield "online_entry_and_empty", 0, (entry(0x20060000, 5, list(range(20)), locked=1)
                                        + put1(0x20060000, [0, 5, 0x7F, 0x7F, 0x7F, 0x7F] + [0] * 10))
    yield "unit_list", 1, library_message(0x30450000, [0, 2] + [0] * 6 + nibbles(28, 8),
                                          pack([0, 1, 2, 3, 0, 3, 0, 5, 0, 0, 0, 0, 0, 1, 2, 4, 0, 4, 0, 5, 0, 0, 0, 0]))
    yield "unit_image", 0, library_message(0x01140000, [0] * 8 + nibbles(len(pack([7] * 2042)), 8),
                                           pack([7] * 2042), device=4, model=0x38)
    yield "edit_clear", 0, put1(0x23060000, [0, 3, 4] + [0] * 13)
    yield "oversized_announcement", 0, put1(0x20060000, [0, 1, 0, 0, 0, 0, 0, 0] + [0xF] * 8)
    yield "entry_wrong_offset", 1, put1(0x20400000, [0, 0] + [0] * 6 + nibbles(17098, 8) + [1] * 112) + put1(0x20400180, [1] * 64)
    for n in range(4):
        yield "random_%d" % n, n & 1, bytes(rnd.randrange(256) for _ in range(64 + 64 * n))


ONLINE, WAIT_IDENTITY, FROM_CONSOLE, TO_CONSOLE = 0, 1, 2, 3
SCENES, LIBRARIES, LOCK_OK = 4, 8, 16


def ticks(index):
    """The index of the number of link ticks after the bytes."""
    return index << 5


def online_cases():
    """The console's side of the states the online manager acts in."""
    by_name = {name: data for name, _, data in cases()}
    alarm = put1(0x0F7F7F00, [3])
    scene = put1(0x22000008, [0, 7])
    locks = put1(0x22000010, [1, 0, 1] + [0] * 10)
    controls = put1(0x22000000, [1]) + put1(0x22000002, [5]) + put1(0x22000004, [0])
    acks = put1(0x21060000, [0, 3, 0]) + put1(0x21000000, [0, 1, 1])
    yield "online_link_messages", ONLINE | SCENES | LIBRARIES, alarm + scene + locks + controls + acks
    yield "online_data_and_entries", ONLINE | SCENES | LIBRARIES, (by_name["identity_then_level"]
                                                                 + by_name["online_entry_and_empty"]
                                                                 + by_name["edit_clear"] + by_name["zira_ports"])
    yield "online_units", ONLINE | ticks(1), by_name["unit_data"] + by_name["unit_image"] + by_name["unit_list"]
    yield "wait_identity", WAIT_IDENTITY | ticks(2), identity() + by_name["system_block"]
    yield "from_console_blocks", FROM_CONSOLE | LOCK_OK | ticks(3), (locks + by_name["transfer_block_done"]
                                                                     + by_name["zira_ports"])
    yield "from_console_mix", FROM_CONSOLE | ticks(6), by_name["transfer_current_mix"]
    yield "to_console_answers", TO_CONSOLE | SCENES | LIBRARIES | ticks(2), (controls + locks + acks
                                                                            + put1(0x22000001, [2]))
    yield "online_broken", ONLINE | ticks(1), by_name["truncated"] + by_name["oversized_announcement"] + by_name["random_1"]


def socket_cases():
    """What the socket carries, cut into pieces of several sizes."""
    by_name = {name: data for name, _, data in cases()}
    yield "one_byte_pieces", 1, by_name["identity_then_level"] + by_name["meters"]
    yield "seven_byte_pieces", 7, by_name["link_messages"] + by_name["truncated"]
    yield "whole_reads", 0, by_name["unit_image"]
    yield "odd_pieces", 33, by_name["oversized"] + by_name["short_bodies"] + by_name["random_2"]


def write(folder, seeds):
    os.makedirs(folder, exist_ok=True)
    for name, mode, data in seeds:
        with open(os.path.join(folder, name), "wb") as f:
            f.write(bytes([mode]) + data)


def main(arguments):
    if arguments:
        write(arguments[0], cases())
        return
    write("fuzz/corpus/console_link_receive", cases())
    write("fuzz/corpus/console_online", online_cases())
    write("fuzz/corpus/socket_framing", socket_cases())


if __name__ == "__main__":
    main(sys.argv[1:])
