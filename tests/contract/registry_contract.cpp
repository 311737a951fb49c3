// The registry calls: open, query and delete under HKEY_LOCAL_MACHINE, as
// detection reads values into 260-byte buffers and removal deletes trees.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "host/host.h"
#include "scratch.h"

namespace contract
{
namespace
{

const BYTE kUntouched = 0xCC;

std::string Sz(const std::string& text)
{
    return text + std::string(1, '\0');
}

// A key opened through the host, given back at the end of the check.
class OpenKey
{
public:
    explicit OpenKey(const std::string& path) : rc_(HostRegOpenKey(path.c_str(), &h_)) {}
    ~OpenKey()
    {
        if (rc_ == ERROR_SUCCESS)
            HostRegCloseKey(h_);
    }
    LONG rc() const { return rc_; }
    HKEY get() const { return h_; }

private:
    HKEY h_ = NULL;
    LONG rc_;
};

struct QueryCase {
    const char* what;
    DWORD type;
    std::string stored;
    DWORD cb;             // the caller's buffer size
    LONG rc;              // 0: the bytes below come back, nothing after them
    std::string returned; // "": exactly the stored bytes
};

const std::string k260(260, 'A');

const std::vector<QueryCase> kQueries = {
    {"3-byte REG_BINARY", REG_BINARY, std::string("\x01\x00\xFE", 3), 260, 0, ""},
    {"REG_DWORD", REG_DWORD, std::string("\x13\x02\x00\x00", 4), 260, 0, ""},
    {"REG_SZ with its zero", REG_SZ, Sz("USB\\VID_0D5A&PID_0213"), 260, 0, ""},
    // Stored without its zero, a REG_SZ of one byte or more is read as
    // though it had one: the zero is added and counted, so it must fit in
    // the buffer too.
    {"REG_SZ without a zero", REG_SZ, "VRKUSB", 260, 0, Sz("VRKUSB")},
    {"REG_SZ without a zero, buffer of its size", REG_SZ, "VRKUSB", 6, ERROR_MORE_DATA, ""},
    {"REG_SZ of no bytes", REG_SZ, "", 260, 0, ""},
    {"REG_SZ with a zero inside", REG_SZ, Sz(std::string("VRK\0USB", 7)), 260, 0, ""},
    {"REG_SZ with a zero inside, none at the end", REG_SZ, std::string("VRK\0USB", 7), 260, 0,
     Sz(std::string("VRK\0USB", 7))},
    {"REG_SZ of 259 bytes, no zero", REG_SZ, std::string(259, 'n'), 260, 0,
     Sz(std::string(259, 'n'))},
    {"REG_SZ of 260 bytes, no zero", REG_SZ, k260, 260, ERROR_MORE_DATA, ""},
    {"empty REG_SZ", REG_SZ, Sz(""), 260, 0, ""},
    {"Shift-JIS REG_SZ", REG_SZ, Sz("\x83\x8f\x81\x5b\x83\x8b\x83\x68 KR420"), 260, 0, ""},
    {"REG_SZ of 259 characters and the zero", REG_SZ, Sz(std::string(259, 'x')), 260, 0, ""},
    {"REG_SZ of 260 characters and the zero", REG_SZ, Sz(k260), 260, ERROR_MORE_DATA, ""},
    {"REG_BINARY filling the buffer", REG_BINARY, k260, 260, 0, ""},
    {"REG_BINARY one byte too long", REG_BINARY, k260 + "B", 260, ERROR_MORE_DATA, ""},
    {"3-byte REG_BINARY, 3-byte buffer", REG_BINARY, "abc", 3, 0, ""},
    {"3-byte REG_BINARY, 2-byte buffer", REG_BINARY, "abc", 2, ERROR_MORE_DATA, ""},
    {"REG_SZ with its zero, buffer without room for it", REG_SZ, Sz("abc"), 3, ERROR_MORE_DATA, ""},
};

TEST_F(HostContract, QueryFillsTheBufferWithTheValueAndNothingElse)
{
    for (size_t i = 0; i < kQueries.size(); ++i) {
        const QueryCase& c = kQueries[i];
        SCOPED_TRACE(c.what);
        std::string name = "Value" + std::to_string(i);
        S().SetValue("Values", name, c.type, c.stored);
        OpenKey key(S().Key("Values"));
        ASSERT_EQ(0, key.rc());

        BYTE buf[300];
        std::memset(buf, kUntouched, sizeof(buf));
        DWORD cb = c.cb;
        LONG rc = HostRegQueryValue(key.get(), name.c_str(), buf, &cb);
        EXPECT_EQ(c.rc, rc);
        if (rc != ERROR_SUCCESS || c.rc != ERROR_SUCCESS)
            continue;
        const std::string& expected = c.returned.empty() ? c.stored : c.returned;
        EXPECT_EQ(expected.size(), cb);
        if (cb != expected.size())
            continue;
        EXPECT_EQ(expected, std::string(reinterpret_cast<char*>(buf), cb));
        // Nothing is written past the bytes counted.
        DWORD k = cb;
        while (k < sizeof(buf) && buf[k] == kUntouched)
            ++k;
        EXPECT_EQ(sizeof(buf), k) << "byte " << k << " written";
    }
}

TEST_F(HostContract, ValueNamesAndKeyPathsIgnoreCase)
{
    S().SetValue("Class\\Usb\\0000", "DriverDesc", REG_SZ, Sz("KR420-BDX USB Port Adapter"));
    OpenKey key(S().Key("CLASS\\usb\\0000"));
    ASSERT_EQ(0, key.rc());
    char buf[260];
    DWORD cb = sizeof(buf);
    EXPECT_EQ(0, HostRegQueryValue(key.get(), "DRIVERDESC", reinterpret_cast<BYTE*>(buf), &cb));
    EXPECT_STREQ("KR420-BDX USB Port Adapter", buf);
}

TEST_F(HostContract, MissingKeyAndMissingValueBothGive2)
{
    S().SetValue("Enum\\USB", "HardwareID", REG_SZ, Sz("USB\\VID_0D5A&PID_0213"));

    const char* missing[] = {"Enum\\USB\\Missing", "Missing\\Below\\Missing", "Enum\\US"};
    for (const char* rel : missing) {
        SCOPED_TRACE(rel);
        HKEY h = reinterpret_cast<HKEY>(0x1234);
        EXPECT_EQ(ERROR_FILE_NOT_FOUND, HostRegOpenKey(S().Key(rel).c_str(), &h));
        // A failed open clears the handle: nothing that looks like a key is
        // left for a caller to close.
        EXPECT_EQ(NULL, h);
    }

    // A key with sub-keys and no values of its own opens.
    {
        OpenKey parent(S().Key("Enum"));
        EXPECT_EQ(0, parent.rc());
    }

    OpenKey key(S().Key("Enum\\USB"));
    ASSERT_EQ(0, key.rc());
    BYTE buf[260];
    DWORD cb = sizeof(buf);
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, HostRegQueryValue(key.get(), "Driver", buf, &cb));
    cb = sizeof(buf);
    EXPECT_EQ(0, HostRegQueryValue(key.get(), "HardwareID", buf, &cb));
}

// A device-class key as removal meets it: instance keys of equal-length
// names, enumerator keys of growing length, several levels, values at each.
const char* const kTree[] = {
    "Tree\\0000",        "Tree\\0000\\Settings",
    "Tree\\0001",        "Tree\\0002\\Device Parameters",
    "Tree\\0010",        "Tree\\Enum\\a",
    "Tree\\Enum\\bb",    "Tree\\Enum\\ccc\\dddd",
    "Tree\\Enum\\eeeee", "Tree\\L1\\L2\\L3\\L4\\L5\\L6",
};
// Keys whose names begin like the tree's and must survive it.
const char* const kNeighbours[] = {"Tree2", "Tre", "TreeX\\0000", "Other\\Tree"};

TEST_F(HostContract, DeleteTreeRemovesEveryLevelAndNothingBeside)
{
    S().SetValue("Tree", "Class", REG_SZ, Sz("Ports"));
    for (const char* rel : kTree) {
        S().AddKey(rel);
        S().SetValue(rel, "DriverDesc", REG_SZ, Sz(rel));
        S().SetValue(rel, "Data", REG_BINARY, std::string("\x00\x01", 2));
    }
    for (const char* rel : kNeighbours)
        S().AddKey(rel);

    EXPECT_EQ(0, HostRegDeleteTree(S().Key("Tree").c_str()));
    EXPECT_FALSE(S().KeyExists("Tree"));
    for (const char* rel : kTree)
        EXPECT_FALSE(S().KeyExists(rel)) << rel << " survived";
    for (const char* rel : kNeighbours)
        EXPECT_TRUE(S().KeyExists(rel)) << rel << " was deleted with the tree";
    EXPECT_TRUE(S().KeyExists(""));

    HKEY h;
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, HostRegOpenKey(S().Key("Tree\\0000").c_str(), &h));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, HostRegDeleteTree(S().Key("Tree").c_str()))
        << "a second deletion finds nothing";
}

TEST_F(HostContract, DeleteTreeOfALeafAndInAnyCase)
{
    S().SetValue("Services\\VrkUsb", "ImagePath", REG_SZ, Sz("vrkusb.sys"));
    S().SetValue("Services\\VrkPort\\Enum", "Count", REG_DWORD, std::string("\x01\0\0\0", 4));

    EXPECT_EQ(0, HostRegDeleteTree(S().Key("Services\\VrkUsb").c_str()));
    EXPECT_FALSE(S().KeyExists("Services\\VrkUsb"));
    EXPECT_EQ(0, HostRegDeleteTree(S().Key("SERVICES\\vrkport").c_str()));
    EXPECT_FALSE(S().KeyExists("Services\\VrkPort"));
    EXPECT_TRUE(S().KeyExists("Services"));
}

// However wide or deep the tree below, the key goes with all of it: the
// enumerated devices of a machine that saw many adapters, and a chain deeper
// than the 32 levels Windows opens in one call.
TEST_F(HostContract, DeleteTreeOfAWideAndOfADeepTree)
{
    S().AddKey("Wide");
    for (int i = 0; i < 8000; ++i)
        S().AddKey("Wide\\" + std::to_string(10000 + i));
    S().AddKey("Wide2");
    EXPECT_EQ(0, HostRegDeleteTree(S().Key("Wide").c_str()));
    EXPECT_FALSE(S().KeyExists("Wide"));
    EXPECT_TRUE(S().KeyExists("Wide2"));

    S().AddChain("Deep", 300, "0000");
    S().AddKey("Deep\\0000\\0001");
    EXPECT_EQ(0, HostRegDeleteTree(S().Key("Deep").c_str()));
    EXPECT_FALSE(S().KeyExists("Deep"));
    EXPECT_TRUE(S().KeyExists(""));
}

// Keys whose paths from HKEY_LOCAL_MACHINE run from 252 to 271 characters,
// each with keys below it: two chains of one-character names, one from a
// key of 250 characters and one from a key of 251. One call names at most
// 259 characters, so the walk names the longer ones from a key it holds
// further down; they all go, and the key beside them stays.
TEST_F(HostContract, DeleteTreeAroundTheLengthOneCallNames)
{
    S().AddKey("Tree2");
    for (size_t length : {250u, 251u}) {
        std::string rel = "Tree\\" + std::to_string(length);
        while (S().Key(rel).size() + 11 < length)
            rel += "\\level" + std::to_string(1000 + rel.size() % 1000);
        rel += "\\" + std::string(length - S().Key(rel).size() - 1, 'k');
        ASSERT_EQ(length, S().Key(rel).size());
        S().AddChain(rel, 10, "k");
    }
    EXPECT_EQ(0, HostRegDeleteTree(S().Key("Tree").c_str()));
    EXPECT_FALSE(S().KeyExists("Tree"));
    EXPECT_TRUE(S().KeyExists("Tree2"));
}

TEST_F(HostContract, DeleteTreeOfAMissingKeyGives2)
{
    S().AddKey("Present");
    const char* missing[] = {"Missing", "Missing\\Below", "Present\\Missing"};
    for (const char* rel : missing)
        EXPECT_EQ(ERROR_FILE_NOT_FOUND, HostRegDeleteTree(S().Key(rel).c_str())) << rel;
    EXPECT_TRUE(S().KeyExists("Present"));
}

// A listed child that does not open by the name the listing gives: the walk
// passes it over and its siblings go; the key stays, with a code other than
// 2, as the system refuses to delete it (Wine does so in its 95/98/Me mode
// too; Windows 95/98/Me list names in the ANSI code page).
TEST_F(HostContract, DeleteTreePassesOverAChildThatDoesNotOpen)
{
    S().AddKey("Tree\\0000\\Settings");
    S().AddKey("Tree\\0001");
    S().AddUnlistableKey("Tree\\0000");
    S().AddKey("Tree2");
    EXPECT_EQ(ERROR_ACCESS_DENIED, HostRegDeleteTree(S().Key("Tree").c_str()));
    EXPECT_FALSE(S().KeyExists("Tree\\0000\\Settings"));
    EXPECT_FALSE(S().KeyExists("Tree\\0001"));
    EXPECT_TRUE(S().KeyExists("Tree\\0000"));
    EXPECT_TRUE(S().KeyExists("Tree2"));
}

// Key names are text in the ANSI code page, 932 here. The second byte of 表,
// ソ, 十 and 能 is 0x5C and separates nothing; it and the second byte of ア
// (0x41) are no letters to fold, while a full-width, Greek or Cyrillic
// capital opens the key of its small letter: Windows compares names in
// Unicode.
const std::string kHyo = "\x95\x5C", kNoh = "\x94\x5C", kJuu = "\x8F\x5C";
const std::string kSoft = "\x83\x5C\x83\x74\x83\x67"; // ソフト

TEST_F(HostContract, KeyNamesAreDoubleByteTextComparedAsWindowsDoes)
{
    struct Name {
        const char* what;
        std::string seeded;
        std::string opened;
        LONG rc;
    };
    const Name names[] = {
        {"表", kHyo, kHyo, 0},
        {"表 by its first byte", kHyo, "\x95", ERROR_FILE_NOT_FOUND},
        {"ソフト above 能", kSoft + "\\" + kNoh, kSoft, 0},
        {"ソフト\\ and 能's first byte", kSoft + "\\" + kNoh, kSoft + "\\\x94",
         ERROR_FILE_NOT_FOUND},
        {"ア as ャ", "\x83\x41", "\x83\x61", ERROR_FILE_NOT_FOUND},
        {"ｱ (one byte) as ア", "\xB1", "\x83\x41", ERROR_FILE_NOT_FOUND},
        {"A as a", "A", "a", 0},
        {"Ａ as ａ", "\x82\x60", "\x82\x81", 0},
        {"Ｚ as ｚ", "\x82\x79", "\x82\x9A", 0},
        {"Ω as ω", "\x83\xB6", "\x83\xD6", 0},
        {"Н as н", "\x84\x4E", "\x84\x7E", 0},
        {"О as о", "\x84\x4F", "\x84\x80", 0},
    };
    for (size_t i = 0; i < sizeof(names) / sizeof(names[0]); ++i) {
        const Name& n = names[i];
        SCOPED_TRACE(n.what);
        const std::string at = "Names\\" + std::to_string(i) + "\\";
        S().AddKey(at + n.seeded);
        OpenKey key(S().Key(at + n.opened));
        EXPECT_EQ(n.rc, key.rc());
    }

    // Two names that differ in a second byte are two keys.
    S().AddKey("Kana\\\x83\x41");
    S().AddKey("Kana\\\x83\x61");
    EXPECT_EQ(0, HostRegDeleteTree(S().Key("Kana\\\x83\x41").c_str()));
    EXPECT_FALSE(S().KeyExists("Kana\\\x83\x41"));
    EXPECT_TRUE(S().KeyExists("Kana\\\x83\x61"));
}

// The keys a Japanese Windows can hold below the enumerated device or a
// class instance: 表 with a key below it beside Z, ソフト below an instance,
// a chain of 表 longer than one call can name. They all go, and the keys
// beside the tree whose names begin with its bytes stay.
TEST_F(HostContract, DeleteTreeOfKeysWithDoubleByteNames)
{
    const std::string tree[] = {"Tree\\" + kHyo + "\\x", "Tree\\Z",
                                "Tree\\0001\\" + kSoft + "\\" + kNoh, "Tree\\" + kJuu};
    const std::string neighbours[] = {"Tree" + kHyo, kHyo, "Tree" + kSoft, "Tree2"};
    for (const std::string& rel : tree)
        S().AddKey(rel);
    S().AddChain("Tree\\deep", 100, kHyo);
    for (const std::string& rel : neighbours)
        S().AddKey(rel);

    EXPECT_EQ(0, HostRegDeleteTree(S().Key("Tree").c_str()));
    EXPECT_FALSE(S().KeyExists("Tree"));
    for (const std::string& rel : tree)
        EXPECT_FALSE(S().KeyExists(rel)) << rel << " survived";
    for (const std::string& rel : neighbours)
        EXPECT_TRUE(S().KeyExists(rel)) << rel << " was deleted with the tree";
}

// A key's sub-keys, as a class scan lists them: opened to list, counted,
// then listed by index up to 259 (ERROR_NO_MORE_ITEMS). Every name comes
// once, in the registry's order; values are no sub-keys; the deeper keys are
// not listed; a missing key gives 2 and no handle.
std::vector<std::string> ListSubKeys(const std::string& path, DWORD* pcCounted, LONG* pOpen)
{
    std::vector<std::string> names;
    *pcCounted = 0xFFFF;
    HKEY h = NULL;
    *pOpen = HostRegOpenKeyToList(path.c_str(), &h);
    if (*pOpen != ERROR_SUCCESS)
        return names;
    EXPECT_EQ(ERROR_SUCCESS, HostRegCountSubKeys(h, pcCounted));
    for (DWORD i = 0; i < 64; ++i) {
        char name[kPathBufferSize];
        LONG rc = HostRegEnumSubKey(h, i, name);
        if (rc == ERROR_NO_MORE_ITEMS)
            break;
        EXPECT_EQ(ERROR_SUCCESS, rc) << "index " << i;
        if (rc == ERROR_SUCCESS)
            names.push_back(name);
    }
    HostRegCloseKey(h);
    return names;
}

TEST_F(HostContract, ListingGivesEachSubKeyOnceAndCountsThem)
{
    const std::vector<std::string> seeded = {"0000", "0003", "0256", "00003", "3", "000A"};
    for (const std::string& name : seeded)
        S().SetValue("Class\\" + name, "DriverDesc", REG_SZ, Sz("x"));
    S().AddKey("Class\\0003\\Deeper");
    S().SetValue("Class", "Value", REG_SZ, Sz("not a key"));
    S().AddKey("Empty");

    DWORD cCounted;
    LONG rcOpen;
    std::vector<std::string> listed = ListSubKeys(S().Key("Class"), &cCounted, &rcOpen);
    EXPECT_EQ(ERROR_SUCCESS, rcOpen);
    EXPECT_EQ(seeded.size(), cCounted);
    std::vector<std::string> expected = seeded;
    std::sort(expected.begin(), expected.end());
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(expected, listed);

    EXPECT_TRUE(ListSubKeys(S().Key("Empty"), &cCounted, &rcOpen).empty());
    EXPECT_EQ(ERROR_SUCCESS, rcOpen);
    EXPECT_EQ(0u, cCounted);

    ListSubKeys(S().Key("Missing"), &cCounted, &rcOpen);
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, rcOpen);
}

// A listed name need not open again: the caller that opens what it listed
// meets 2 and takes the key for absent.
TEST_F(HostContract, ListingNamesAKeyThatDoesNotOpenAgain)
{
    S().AddKey("Class\\0000");
    S().AddUnlistableKey("Class");
    DWORD cCounted;
    LONG rcOpen;
    const std::vector<std::string> listed = ListSubKeys(S().Key("Class"), &cCounted, &rcOpen);
    ASSERT_EQ(2u, listed.size());
    EXPECT_EQ(2u, cCounted);
    int nOpened = 0;
    for (const std::string& name : listed) {
        HKEY h;
        LONG rc = HostRegOpenKey((S().Key("Class") + "\\" + name).c_str(), &h);
        if (rc == ERROR_SUCCESS) {
            ++nOpened;
            HostRegCloseKey(h);
        } else {
            EXPECT_EQ(ERROR_FILE_NOT_FOUND, rc) << name;
        }
    }
    EXPECT_EQ(1, nOpened);
}

} // namespace
} // namespace contract
