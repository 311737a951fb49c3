"""A reader of FAT12 floppy images written from the on-disk layout that
Microsoft documents for FAT file systems, sharing no code with the tools that
make the image: the boot sector's BPB, the FAT, the root directory with VFAT
long-name entries, and each file's cluster chain. It reads the root directory
only (a release floppy has no folders) and raises ValueError on anything
inconsistent: FAT copies that differ, a long name whose checksum or sequence
does not match its short entry, a chain that loops, ends early or is longer
than the file.
"""
import collections
import struct

Bpb = collections.namedtuple(
    "Bpb", "jump oem bytes_per_sector sectors_per_cluster reserved_sectors fats root_entries"
           " total_sectors media sectors_per_fat sectors_per_track heads hidden_sectors"
           " total_sectors_32 drive boot_signature serial label fs_type")
Entry = collections.namedtuple("Entry", "long_name short_name attributes date_time data")

ATTR_VOLUME_ID, ATTR_DIRECTORY, ATTR_LONG_NAME = 0x08, 0x10, 0x0F
LAST_LONG_ENTRY = 0x40


def bpb(image):
    fields = struct.unpack_from("<3s8sHBHBHHBHHHII", image, 0)
    drive, _, signature, serial, label, fs_type = struct.unpack_from("<BBBI11s8s", image, 36)
    return Bpb(*fields, drive, signature, serial, label, fs_type)


def short_checksum(name11):
    s = 0
    for c in name11:
        s = (((s & 1) << 7) + (s >> 1) + c) & 0xFF
    return s


def short_name(name11):
    base, ext = name11[:8].rstrip(b" "), name11[8:].rstrip(b" ")
    return (base + (b"." + ext if ext else b"")).decode("ascii")


def dos_date_time(date, time):
    return (1980 + (date >> 9), (date >> 5) & 0xF, date & 0x1F,
            time >> 11, (time >> 5) & 0x3F, (time & 0x1F) * 2)


def long_name_part(entry):
    units = entry[1:11] + entry[14:26] + entry[28:32]
    return [units[i] | units[i + 1] << 8 for i in range(0, len(units), 2)]


class Floppy:
    def __init__(self, image):
        self.image = image
        self.bpb = b = bpb(image)
        if b.bytes_per_sector not in (512, 1024, 2048, 4096) or b.sectors_per_cluster == 0:
            raise ValueError("not a FAT boot sector: %r" % (b,))
        sector = b.bytes_per_sector
        fat_bytes = b.sectors_per_fat * sector
        first_fat = b.reserved_sectors * sector
        fats = [image[first_fat + i * fat_bytes:first_fat + (i + 1) * fat_bytes]
                for i in range(b.fats)]
        if any(f != fats[0] for f in fats):
            raise ValueError("the FAT copies differ")
        self.fat = fats[0]
        self.root = first_fat + b.fats * fat_bytes
        self.data = self.root + b.root_entries * 32
        self.cluster_bytes = b.sectors_per_cluster * sector
        total = b.total_sectors or b.total_sectors_32
        self.clusters = (total * sector - self.data) // self.cluster_bytes
        if self.clusters >= 4085:
            raise ValueError("%d clusters: not FAT12" % self.clusters)

    def next_cluster(self, n):
        v, = struct.unpack_from("<H", self.fat, n * 3 // 2)
        return v >> 4 if n & 1 else v & 0xFFF

    def read_chain(self, first, size):
        data, n, seen = bytearray(), first, set()
        while len(data) < size:
            if not 2 <= n < self.clusters + 2:
                raise ValueError("cluster %d in the chain of a %d-byte file" % (n, size))
            if n in seen:
                raise ValueError("the chain loops at cluster %d" % n)
            seen.add(n)
            at = self.data + (n - 2) * self.cluster_bytes
            data += self.image[at:at + self.cluster_bytes]
            n = self.next_cluster(n)
        if size and n < 0xFF8:
            raise ValueError("the chain goes on past the file's %d bytes" % size)
        return bytes(data[:size])

    def root_directory(self):
        """(volume label, [Entry]) in directory order; long_name is None without one."""
        label, entries, pending = None, [], []
        for i in range(self.bpb.root_entries):
            e = self.image[self.root + 32 * i:self.root + 32 * (i + 1)]
            if e[0] == 0:
                break
            if e[0] == 0xE5:
                pending = []
                continue
            attributes = e[11]
            if attributes & 0x3F == ATTR_LONG_NAME:
                if e[0] & LAST_LONG_ENTRY:
                    pending = []
                pending.append(e)
                continue
            name11 = e[:11]
            if attributes & ATTR_VOLUME_ID:
                label = name11.decode("ascii").rstrip(" ")
                pending = []
                continue
            if attributes & ATTR_DIRECTORY:
                raise ValueError("a folder in the root: %r" % name11)
            long_name = self.long_name(pending, name11) if pending else None
            pending = []
            time, date, cluster, size = struct.unpack_from("<HHHI", e, 22)
            entries.append(Entry(long_name, short_name(name11), attributes,
                                 dos_date_time(date, time), self.read_chain(cluster, size)))
        return label, entries

    @staticmethod
    def long_name(parts, name11):
        """The long name the entries before a short entry spell, last part first."""
        checksum = short_checksum(name11)
        count = len(parts)
        units = []
        for k, e in enumerate(parts):
            expected = (count - k) | (LAST_LONG_ENTRY if k == 0 else 0)
            if e[0] != expected:
                raise ValueError("long-name entry %#x where %#x belongs" % (e[0], expected))
            if e[13] != checksum:
                raise ValueError("a long name's checksum does not match %r" % name11)
            units = long_name_part(e) + units
        if 0 in units:
            units = units[:units.index(0)]
        return struct.pack("<%dH" % len(units), *units).decode("utf-16-le")
