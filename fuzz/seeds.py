#!/usr/bin/env python3
"""Writes the starting corpus of the fuzz targets into fuzz/corpus/."""
import hashlib
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def dbf(version, driver, fields, rows, claim=0):
    record_length = 1 + sum(width for _, _, width, _ in fields)
    header_length = 32 + 32 * len(fields) + 1
    out = bytearray(32)
    out[0] = version
    out[1:4] = bytes([123, 4, 5])
    struct.pack_into('<IHH', out, 4, len(rows), header_length, record_length)
    out[28] = claim
    out[29] = driver
    for name, kind, width, decimals in fields:
        d = bytearray(32)
        d[0:len(name)] = name.encode('ascii')
        d[11] = ord(kind)
        d[16] = width
        d[17] = decimals
        out += d
    out += b'\r'
    for row in rows:
        out += row.ljust(record_length, b' ')[:record_length]
    out += b'\x1a'
    return bytes(out)


def field(value, width, right=False):
    return value.rjust(width) if right else value.ljust(width)


def write(folder, name, data):
    path = os.path.join(HERE, 'corpus', folder)
    os.makedirs(path, exist_ok=True)
    with open(os.path.join(path, name), 'wb') as f:
        f.write(data)


def main():
    layout = [('CISLO', 'N', 14, 3), ('FILM1', 'C', 30, 0), ('ROK1', 'N', 6, 0),
              ('RYCHLOST1', 'L', 1, 0), ('DATUM', 'D', 8, 0), ('POZNAMKA1', 'M', 10, 0)]

    def row(mark, cislo, film, rok, sp, datum, memo, encoding='cp1250'):
        return (mark + field(cislo, 14, True) + field(film, 30)).encode(encoding) + \
            (field(rok, 6, True) + sp + field(datum, 8) + field(memo, 10, True)).encode('ascii')

    rows = [row(' ', '1.000', 'Pelíšky', '1999', 'T', '20030201', '1'),
            row('*', '2.000', 'Smazaný', '', 'F', '', '2'),
            row(' ', '', 'Čelisti', '1975', ' ', '19991231', ''),
            row(' ', '-12.5', 'Ábel', '-1', '?', '00000000', '3')]
    write('dbf', 'dbase3-memo.dbf', dbf(0x83, 0xC8, layout, rows))
    rows852 = [row(' ', '7', 'Žluťoučký kůň', '2000', 'Y', '20240229', '1', 'cp852')]
    write('dbf', 'dbase4-852.dbf', dbf(0x8B, 0x64, layout, rows852, claim=1))
    write('dbf', 'empty.dbf', dbf(0x03, 0xC8, [('TIPDNE', 'C', 254, 0)], []))
    plain = [('ID', 'C', 20, 0), ('PSC', 'N', 10, 0), ('CENA', 'F', 12, 2), ('X1', 'L', 1, 0),
             ('BIN', 'B', 4, 0)]
    write('dbf', 'dbase3-types.dbf', dbf(0x03, 0x03, plain, [
        b' Caf\xe9        ' + b'     11000' + b'      12.50' + b'T' + b'\x01\x02\x03\x04',
        b' garbage           ' + b'   1x2    ' + b'   ********' + b'X' + b'    ',
        b'*deleted           ' + b'          ' + b'        1e3' + b'F' + b'    ']))

    def db3memo(texts):
        out = bytearray(512)
        struct.pack_into('<I', out, 0, 1 + len(texts))
        for text in texts:
            block = text + b'\x1a\x1a'
            out += block.ljust((len(block) + 511) // 512 * 512, b'\0')
        return bytes(out)

    def db4memo(texts, block_size=512):
        out = bytearray(block_size)
        struct.pack_into('<I', out, 0, 1 + len(texts))
        struct.pack_into('<H', out, 20, block_size)
        for text in texts:
            block = b'\xff\xff\x08\x00' + struct.pack('<I', len(text) + 8) + text
            out += block.ljust((len(block) + block_size - 1) // block_size * block_size, b'\0')
        return bytes(out)

    texts = ['první poznámka'.encode('cp1250'), 'řádek 1\r\nřádek 2'.encode('cp1250'), b'x' * 700]
    write('dbt', 'dbase3.bin', b'\x00' + db3memo(texts))
    write('dbt', 'dbase4.bin', b'\x01' + db4memo(texts))
    write('dbt', 'dbase4-1024.bin', b'\x01' + db4memo(texts, 1024))
    write('dbt', 'dbase3-unterminated.bin', b'\x00' + db3memo(texts)[:-100])
    write('dbt', 'header-only.bin', b'\x01' + bytes(512))

    # A table in files: a byte of flags (see fuzz/FuzzHarness.h), the .dbf,
    # and after the marker the .dbt.
    marker = b'\n--dbt--\n'

    def files(flags, table, memo=None):
        return bytes([flags]) + table + (marker + memo if memo is not None else b'')

    read_only, shared, upper_memo, other_writer, cut_behind = 1, 2, 4, 8, 16
    notes = texts[:2]
    catalogue = dbf(0x83, 0xC8, layout, rows)
    write('table_files', 'dbase3-memo', files(0, catalogue, db3memo(notes)))
    write('table_files', 'dbase4-shared-other-writer',
          files(shared | other_writer, dbf(0x8B, 0x64, layout, rows852, claim=1),
                db4memo(notes)))
    write('table_files', 'read-only-upper-memo-cut',
          files(read_only | upper_memo | cut_behind, catalogue, db3memo(notes)))
    write('table_files', 'no-memo-file-cut', files(cut_behind, catalogue))
    write('table_files', 'empty-shared-other-writer',
          files(shared | other_writer, dbf(0x03, 0xC8, [('TIPDNE', 'C', 254, 0)], [])))

    product = ('[Zobrazit]\nStandardni=1\nDatabaze=1\nOkna=0\nTipyDne=1\nStavovyRadek=1\n'
               'PanelOutlook=1\nTipy=1\n\n[Otevreni]\nDatabaze1=0\nDatabaze2=1\n\n'
               '[Kontrola]\nPomocna=2\nTipy=0\n\n[Volitelne]\nData1=Filmy na půjčení\n'
               'Data2=Uživatelsky definovatelná databáze programu Kazetovna\n\n[Prevod]\n'
               'Verze3=/mnt/win/Program Files/Lomar Studio/Kazetovna_3_0/Data\n'
               'DisketaA=/media/user/DISKETA\n')
    write('ini', 'product.ini', product.replace('\n', '\r\n').encode('utf-8'))
    write('ini', 'family-cp1250.ini',
          '[Nastaveni]\r\nPomocnik=1\r\nUvitani=1\r\n; Žluťoučký kůň\r\n'.encode('cp1250'))
    write('ini', 'odd.ini', b'\xef\xbb\xbf; comment=1\n[prevod\n verze3 = x = y \nTipy\n'
          b'[Zobrazit]\r\n\n[ZOBRAZIT]\ntipy=0\n[Volitelne] tail\nData1=' +
          'Hudba'.encode('utf-8') + b'\xe8\n=\n[]\nPomocnik=\t1\t')
    write('ini', 'empty.ini', b'')

    mounts = ('sysfs /sys sysfs rw,nosuid,nodev,noexec,relatime 0 0\n'
              '/dev/sda2 / ext4 rw,relatime 0 0\n'
              '/dev/sda3 /mnt/Windows\\040Disk ntfs3 rw,relatime,uid=1000 0 0\n'
              '/dev/sdb1 /media/user/DISKETA vfat rw,nosuid,nodev 0 0\n'
              '/dev/sdc1 /run/media/user/Tab\\011and\\134back fuseblk rw 0 0\n'
              'server:/export /mnt/share nfs4 rw,vers=4.2 0 0\n')
    write('mounts', 'proc-mounts', mounts.encode('ascii'))
    write('mounts', 'odd', b'a b\n\n  x   /m\\777n  vfat\r\n/d /p\\9\\04 ntfs\n'
          b'/d \\0400 exfat\x00/media/\xc5\xbdlut\xc3\xbd\x00/media/a b\\x\x00\xff')


def journal(records, salt=b'fuzzsalt'):
    """A rollback journal: its header, then records each checksummed with the salt."""
    head = b'KZ2000 zurnal 1\n' + salt
    head += hashlib.md5(head).digest()[:8]
    out = head
    for kind, payload in records:
        record = kind + struct.pack('<I', len(payload)) + payload
        out += record + hashlib.md5(salt + record).digest()[:8]
    return out


def file_record(index, length, name):
    return b'F', struct.pack('<IQ', index, length) + name.encode('utf-8')


def identified_file_record(index, length, device, inode, modified, on_folder_device, name):
    return b'G', (struct.pack('<IQQQqB', index, length, device, inode, modified,
                              on_folder_device) + name.encode('utf-8'))


def bounds_record(index, least, most):
    return b'L', struct.pack('<IQQ', index, least, most)


def bytes_record(index, offset, data):
    return b'B', struct.pack('<IQ', index, offset) + data


def journals():
    whole = journal([file_record(0, 64, 'Karty.dbf'), bytes_record(0, 0, b'\x03' + b'y' * 31),
                     file_record(1, 40, 'Karty.dbt'), bytes_record(1, 8, b'z' * 16),
                     bytes_record(0, 60, b'1234')])
    write('journal', 'whole', whole)
    write('journal', 'torn', whole[:-5])
    write('journal', 'header-only', journal([]))
    write('journal', 'outside-the-folder', journal([file_record(0, 10, '../x.dbf')]))
    write('journal', 'past-the-old-end', journal([file_record(0, 8, 'a.dbf'),
                                                  bytes_record(0, 4, b'12345')]))
    write('journal', 'identified', journal([
        identified_file_record(0, 64, 2049, 131077, 1765843200, 1, 'VideoS.dbf'),
        bytes_record(0, 0, b'\x03' + b'y' * 3 + struct.pack('<IHH', 1, 33, 31) + b'y' * 20),
        bounds_record(0, 40, 95),
        identified_file_record(1, 512, 2049, 131078, 1765843200, 0, 'VideoS.dbt'),
        bytes_record(1, 0, struct.pack('<I', 1) + b'\0' * 16 + struct.pack('<H', 512)),
        bounds_record(1, 512, 1536)]))


if __name__ == '__main__':
    main()
    journals()
