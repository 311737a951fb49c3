"""A small reader of 32-bit PE files: headers, sections, imports and the
resource tree, enough to check what the build produced."""
import struct


class PeFile:
    def __init__(self, data):
        self.data = data
        if data[:2] != b"MZ":
            raise ValueError("no MZ header")
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[pe:pe + 4] != b"PE\0\0":
            raise ValueError("no PE signature")
        (self.machine, nsect, self.timestamp, _, _, opt_size,
         self.characteristics) = struct.unpack_from("<HHIIIHH", data, pe + 4)
        opt = pe + 24
        self.magic = struct.unpack_from("<H", data, opt)[0]
        if self.magic != 0x10B:
            raise ValueError("not PE32")
        (self.major_os, self.minor_os, _, _, self.major_subsystem,
         self.minor_subsystem) = struct.unpack_from("<6H", data, opt + 40)
        self.subsystem, self.dll_characteristics = struct.unpack_from("<HH", data, opt + 68)
        ndirs = struct.unpack_from("<I", data, opt + 92)[0]
        self.dirs = [struct.unpack_from("<II", data, opt + 96 + 8 * i) for i in range(ndirs)]
        self.sections = []
        sh = opt + opt_size
        for i in range(nsect):
            name, vsize, va, rawsize, rawptr = struct.unpack_from("<8sIIII", data, sh + 40 * i)
            self.sections.append((name.rstrip(b"\0").decode(), va, vsize, rawptr, rawsize))

    def offset(self, rva):
        for _, va, vsize, rawptr, rawsize in self.sections:
            if va <= rva < va + max(vsize, rawsize):
                return rawptr + rva - va
        raise ValueError("rva %#x outside every section" % rva)

    def cstr(self, rva):
        o = self.offset(rva)
        return self.data[o:self.data.index(b"\0", o)].decode("latin-1")

    def imports(self):
        """{DLL name upper-cased: [function names]} from the import table."""
        rva, size = self.dirs[1]
        result = {}
        o = self.offset(rva)
        while True:
            ilt, _, _, name, iat = struct.unpack_from("<IIIII", self.data, o)
            if name == 0:
                break
            dll = self.cstr(name).upper()
            funcs = []
            t = self.offset(ilt or iat)
            while True:
                entry = struct.unpack_from("<I", self.data, t)[0]
                if entry == 0:
                    break
                if entry & 0x80000000:
                    funcs.append("#%d" % (entry & 0xFFFF))
                else:
                    funcs.append(self.cstr(entry + 2))
                t += 4
            result[dll] = funcs
            o += 20
        return result

    def resources(self):
        """[(type, name, language, bytes)]; types and names are ints or strings."""
        rva, size = self.dirs[2]
        if rva == 0:
            return []
        base = self.offset(rva)
        out = []

        def name_of(entry_name):
            if entry_name & 0x80000000:
                o = base + (entry_name & 0x7FFFFFFF)
                n = struct.unpack_from("<H", self.data, o)[0]
                return self.data[o + 2:o + 2 + 2 * n].decode("utf-16-le")
            return entry_name

        def walk(o, path):
            nnamed, nid = struct.unpack_from("<HH", self.data, base + o + 12)
            for i in range(nnamed + nid):
                ename, target = struct.unpack_from("<II", self.data, base + o + 16 + 8 * i)
                key = path + [name_of(ename)]
                if target & 0x80000000:
                    walk(target & 0x7FFFFFFF, key)
                else:
                    drva, dsize = struct.unpack_from("<II", self.data, base + target)
                    d = self.offset(drva)
                    out.append((key[0], key[1], key[2], self.data[d:d + dsize]))

        walk(0, [])
        return out

    def resource(self, rtype, name):
        found = [r for r in self.resources() if r[0] == rtype and r[1] == name]
        return found[0] if found else None
