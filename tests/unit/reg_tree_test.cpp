// The tree walk that deletes a key with everything below it, against a
// registry of the test's own that can refuse, fail, lie, lose keys during the
// walk and delete as the NT line or as Windows 95/98/Me does: how deep or
// wide the tree is, and whatever the registry answers, the walk ends within
// a bound on calls, holds few keys open, deletes what can be deleted and says
// whether the key is gone.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "host/win32/reg_tree.h"

namespace
{

// The ANSI code pages the registry's names are text in: a byte that begins
// a two-byte character, whose second byte is never a separator.
bool Lead932(unsigned char c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}
bool Lead1252(unsigned char)
{
    return false;
}
typedef bool (*LeadByte)(unsigned char);

// Lower-cases single-byte A-Z: the second byte of a character is not a
// letter (0x83 0x41 is ア, 0x83 0x61 ャ).
std::string Lower(std::string s, LeadByte lead)
{
    for (size_t i = 0; i < s.size(); ++i)
        if (lead(static_cast<unsigned char>(s[i])))
            ++i;
        else if (s[i] >= 'A' && s[i] <= 'Z')
            s[i] = static_cast<char>(s[i] - 'A' + 'a');
    return s;
}

// Where the name that begins at start ends in path: at the next backslash
// that is not the second byte of a character, or at the end.
size_t NameEnd(const std::string& path, size_t start, LeadByte lead)
{
    size_t i = start;
    while (i < path.size() && path[i] != '\\')
        i += lead(static_cast<unsigned char>(path[i])) ? 2 : 1;
    return std::min(i, path.size());
}

// A registry as the NT line keeps it: children listed in name order, a key
// with children refused by Delete, one level or a path per Open and Delete,
// of fewer than MAX_PATH characters, its names text in a code page (932 but
// for a test that says otherwise). With win9x, Delete takes a key with its
// subtree, as RegDeleteKeyA does on Windows 95/98/Me.
class FakeRegistry
{
public:
    struct Node {
        std::string name;
        Node* parent = nullptr;
        std::vector<std::unique_ptr<Node>> kids;
        bool denyOpen = false;    // Open fails with 5
        bool denyDelete = false;  // Delete fails with 5
        bool lieOnDelete = false; // Delete says 0 and the key stays
        bool enumFails = false;   // listing its children fails with 1010
        bool unnamed = false;     // listed under a name that does not open (2)
        LONG openFails = 0;       // Open fails with this code
        bool gone = false;        // deleted by someone else: its handles answer 1018
    };

    explicit FakeRegistry(LeadByte lead = Lead932) : lead_(lead) { root_.name = "HKLM"; }

    // Creates the key at a path below the top, with its parents.
    Node* Add(const std::string& path)
    {
        Node* n = &root_;
        size_t start = 0;
        while (start <= path.size()) {
            size_t end = NameEnd(path, start, lead_);
            std::string part = path.substr(start, end - start);
            Node* kid = Child(n, part);
            if (kid == nullptr) {
                n->kids.emplace_back(new Node);
                kid = n->kids.back().get();
                kid->name = part;
                kid->parent = n;
                std::sort(n->kids.begin(), n->kids.end(),
                          [this](const std::unique_ptr<Node>& a, const std::unique_ptr<Node>& b) {
                              return Lower(a->name, lead_) < Lower(b->name, lead_);
                          });
            }
            n = kid;
            start = end + 1;
        }
        return n;
    }
    // A chain of levels keys named "0000" below path; returns the deepest.
    Node* AddChain(const std::string& path, int levels)
    {
        Node* n = Add(path);
        for (int i = 0; i < levels; ++i)
            n = AddBelow(n, "0000");
        return n;
    }
    Node* AddBelow(Node* n, const std::string& name)
    {
        n->kids.emplace_back(new Node);
        Node* kid = n->kids.back().get();
        kid->name = name;
        kid->parent = n;
        return kid;
    }
    Node* Find(const std::string& path) { return Walk(&root_, path); }
    // The keys with sub-keys at n and below it.
    size_t Inner(const Node* n) const
    {
        size_t c = n->kids.empty() ? 0 : 1;
        for (const auto& k : n->kids)
            c += Inner(k.get());
        return c;
    }
    size_t Count(const Node* n) const
    {
        size_t c = 1;
        for (const auto& k : n->kids)
            c += Count(k.get());
        return c;
    }

    // Someone else deletes n with its subtree at the walk's call number at.
    void VanishAt(Node* n, unsigned long at)
    {
        vanish_ = n;
        vanishAt_ = at;
    }
    // From the walk's call number at on, opening n fails with code; the
    // handles already open stay valid, as the system's do.
    void FailOpensAt(Node* n, unsigned long at, LONG code)
    {
        failing_ = n;
        failAt_ = at;
        failCode_ = code;
    }

    // --- What the walk calls.
    LONG Open(HKEY hParent, const char* name, HKEY* phKey)
    {
        if (!Call())
            return ERROR_ACCESS_DENIED;
        ++opens;
        if (GoneHandle(hParent))
            return ERROR_KEY_DELETED;
        if (TooLong(name))
            return ERROR_MORE_DATA; // as Wine answers a path it cannot take
        if (answered2_.count(std::make_pair(NodeOf(hParent), std::string(name))))
            ++opensAfter2;
        Node* n = Below(hParent, name);
        if (n == nullptr)
            return ERROR_FILE_NOT_FOUND;
        if (n->denyOpen)
            return ERROR_ACCESS_DENIED;
        if (n->openFails)
            return n->openFails;
        HKEY h = reinterpret_cast<HKEY>(static_cast<uintptr_t>(nextHandle_++));
        open_[h] = n;
        maxOpen = std::max(maxOpen, open_.size());
        *phKey = h;
        return ERROR_SUCCESS;
    }
    LONG Enum(HKEY hKey, DWORD index, char* name, DWORD* pcch)
    {
        if (!Call())
            return ERROR_ACCESS_DENIED;
        Node* n = NodeOf(hKey);
        if (n == nullptr)
            return ERROR_INVALID_HANDLE;
        if (n->gone)
            return ERROR_KEY_DELETED;
        if (n->enumFails)
            return ERROR_BADKEY;
        if (index >= n->kids.size())
            return ERROR_NO_MORE_ITEMS;
        const std::string& kid = n->kids[index]->name;
        if (kid.size() + 1 > *pcch)
            return ERROR_MORE_DATA;
        std::copy(kid.begin(), kid.end(), name);
        name[kid.size()] = '\0';
        *pcch = static_cast<DWORD>(kid.size());
        return ERROR_SUCCESS;
    }
    LONG Delete(HKEY hParent, const char* name)
    {
        if (!Call())
            return ERROR_ACCESS_DENIED;
        if (GoneHandle(hParent))
            return ERROR_KEY_DELETED;
        if (TooLong(name))
            return ERROR_MORE_DATA;
        Node* n = Below(hParent, name);
        if (n == nullptr) {
            answered2_.insert(std::make_pair(NodeOf(hParent), std::string(name)));
            return ERROR_FILE_NOT_FOUND;
        }
        ++deletes;
        if (n->lieOnDelete)
            return ERROR_SUCCESS;
        for (const auto& h : open_)
            for (const Node* a = h.second; a != nullptr; a = a->parent)
                EXPECT_NE(n, a) << "a key is deleted while the walk holds it or a key below it";
        return Remove(n) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
    }
    void Close(HKEY hKey)
    {
        Call();
        EXPECT_EQ(1u, open_.erase(hKey)) << "a handle closed that was not open";
    }

    size_t OpenNow() const { return open_.size(); }
    bool win9x = false;
    size_t maxOpen = 0;
    unsigned long calls = 0;
    unsigned long opens = 0;
    unsigned long deletes = 0; // of keys that were there
    // Opens of a name below a key after Delete answered 2 for it there.
    unsigned long opensAfter2 = 0;

private:
    // Returns false once the walk has run over every bound a test sets:
    // from then on every call fails, which ends a walk that would loop.
    bool Call()
    {
        if (++calls == vanishAt_ && vanish_ != nullptr && !vanish_->gone)
            Detach(vanish_);
        if (calls == failAt_ && failing_ != nullptr)
            failing_->openFails = failCode_;
        if (calls == kCallLimit)
            ADD_FAILURE() << "the walk goes on past " << kCallLimit << " calls";
        return calls < kCallLimit;
    }
    static const unsigned long kCallLimit = 1000000;
    // The walk names at most MAX_PATH - 1 characters in one call: a walk
    // that names more may find its way round the refusal, and would still
    // fail on a registry that gives no second chance.
    static bool TooLong(const char* path)
    {
        const bool tooLong = std::strlen(path) >= MAX_PATH;
        EXPECT_FALSE(tooLong) << "a call names " << std::strlen(path) << " characters";
        return tooLong;
    }
    // Deletes n, as the registry's one call does: a key that may not be
    // deleted or opened is refused; so is, on the NT line, a key with
    // sub-keys, while 95/98/Me take its subtree, deepest first, and refuse
    // it when a key below it stays.
    bool Remove(Node* n)
    {
        if (n->denyDelete || n->denyOpen || n->openFails == ERROR_ACCESS_DENIED || n->lieOnDelete ||
            (!win9x && !n->kids.empty()))
            return false;
        bool all = true;
        for (size_t i = n->kids.size(); i-- > 0;)
            all = Remove(n->kids[i].get()) && all;
        if (all)
            Detach(n);
        return all;
    }
    // Takes n out of the tree; its handles stay valid as the system's do.
    void Detach(Node* n)
    {
        auto& kids = n->parent->kids;
        auto it = std::find_if(kids.begin(), kids.end(),
                               [n](const std::unique_ptr<Node>& k) { return k.get() == n; });
        graveyard_.push_back(std::move(*it));
        kids.erase(it);
        MarkGone(n);
    }
    static void MarkGone(Node* n)
    {
        n->gone = true;
        for (const auto& k : n->kids)
            MarkGone(k.get());
    }
    bool GoneHandle(HKEY h)
    {
        Node* n = NodeOf(h);
        return n != nullptr && n->gone;
    }
    Node* Child(Node* n, const std::string& name) const
    {
        const std::string lower = Lower(name, lead_);
        for (const auto& k : n->kids)
            if (!k->unnamed && k->name.size() == name.size() && Lower(k->name, lead_) == lower)
                return k.get();
        return nullptr;
    }
    Node* Walk(Node* n, const std::string& path) const
    {
        size_t start = 0;
        while (n != nullptr && start <= path.size()) {
            size_t end = NameEnd(path, start, lead_);
            n = Child(n, path.substr(start, end - start));
            start = end + 1;
        }
        return n;
    }
    // The key at name below an open key (or the top), or null.
    Node* Below(HKEY hParent, const char* name)
    {
        Node* p = NodeOf(hParent);
        return p ? Walk(p, name) : nullptr;
    }
    Node* NodeOf(HKEY h)
    {
        if (h == HKEY_LOCAL_MACHINE)
            return &root_;
        auto it = open_.find(h);
        return it == open_.end() ? nullptr : it->second;
    }

    LeadByte lead_;
    Node root_;
    std::map<HKEY, Node*> open_;
    std::set<std::pair<Node*, std::string>> answered2_; // parent and name Delete answered 2 for
    unsigned nextHandle_ = 0x1000;
    std::vector<std::unique_ptr<Node>> graveyard_;
    Node* vanish_ = nullptr;
    Node* failing_ = nullptr;
    unsigned long failAt_ = 0;
    LONG failCode_ = 0;
    unsigned long vanishAt_ = 0;
};

const char kTop[] = "ENUM\\USB\\VID_0D5A&PID_0213";
const char kNeighbour[] = "ENUM\\USB\\VID_0D5A&PID_0214\\0000";

// The registry's two ways of deleting a key.
struct Line {
    const char* what;
    bool win9x;
};
const Line kLines[] = {{"NT line", false}, {"95/98/Me", true}};

// Runs the walk and checks what holds for every run: it ended, it gave back
// every handle, and it held at most the key, a child and one look at a key,
// and on a path longer than one call can name, the keys it starts from.
LONG DeleteTree(FakeRegistry& reg, const char* path = kTop)
{
    static regtree::Storage storage;
    LONG rc = regtree::DeleteTree(reg, HKEY_LOCAL_MACHINE, path, storage);
    EXPECT_EQ(0u, reg.OpenNow()) << "handles left open";
    EXPECT_LE(reg.maxOpen, 3u + regtree::kAnchors) << "keys held open at once";
    return rc;
}

// A chain of levels keys with names of chars characters below n, each name
// the one before it with its last character moved on.
FakeRegistry::Node* AddNamedChain(FakeRegistry& reg, FakeRegistry::Node* n, int levels,
                                  size_t chars)
{
    for (int i = 0; i < levels; ++i)
        n = reg.AddBelow(n, std::string(chars - 1, 'k') + static_cast<char>('a' + i % 26));
    return n;
}

// However deep or wide the tree, its keys go, each at a cost of its own: on
// 95/98/Me the registry's one call takes the tree; on the NT line a key
// without sub-keys costs the two calls that list and delete it and is never
// opened, a key with sub-keys about eight calls, two of them opens (to be
// listed, and its parent again after it), more on a path that takes several
// calls to name.
TEST(RegTree, DeletesTreesOfAnyShapeWithAFewCallsPerKey)
{
    struct Shape {
        const char* what;
        void (*build)(FakeRegistry&);
        size_t maxOpen;       // keys held at once
        size_t callsPerInner; // calls for each key with sub-keys, on the NT line
        size_t opensPerInner; // opens of them
    };
    const Shape shapes[] = {
        {"a leaf", [](FakeRegistry& r) { r.Add(kTop); }, 2, 9, 2},
        {"8000 children",
         [](FakeRegistry& r) {
             FakeRegistry::Node* top = r.Add(kTop);
             for (int i = 0; i < 8000; ++i)
                 r.AddBelow(top, std::to_string(10000 + i)); // in name order
         },
         3, 9, 2},
        {"a chain of 3000 levels", [](FakeRegistry& r) { r.AddChain(kTop, 3000); },
         3 + regtree::kAnchors, 9, 3},
        // Each key is named from one held a few levels up.
        {"a chain of 60 levels of 250-character names",
         [](FakeRegistry& r) { AddNamedChain(r, r.Add(kTop), 60, 250); }, 3 + regtree::kAnchors, 17,
         7},
        {"a chain of 200 levels of 60-character names with two leaves at every level",
         [](FakeRegistry& r) {
             FakeRegistry::Node* n = r.Add(kTop);
             for (int i = 0; i < 200; ++i) {
                 r.AddBelow(n, "a");
                 n = r.AddBelow(n, std::string(60, 'b'));
                 r.AddBelow(n->parent, "c");
             }
         },
         3 + regtree::kAnchors, 10, 3},
        {"a chain of 400 levels ending in 500 leaves",
         [](FakeRegistry& r) {
             FakeRegistry::Node* n = r.AddChain(kTop, 400);
             for (int i = 0; i < 500; ++i)
                 r.AddBelow(n, std::to_string(1000 + i));
         },
         3 + regtree::kAnchors, 9, 3},
        {"40 chains of 100 levels side by side",
         [](FakeRegistry& r) {
             FakeRegistry::Node* top = r.Add(kTop);
             for (int i = 0; i < 40; ++i)
                 AddNamedChain(r, r.AddBelow(top, std::to_string(10 + i)), 100, 8);
         },
         3 + regtree::kAnchors, 9, 3},
    };
    for (const Line& line : kLines)
        for (const Shape& s : shapes) {
            SCOPED_TRACE(std::string(line.what) + ", " + s.what);
            FakeRegistry reg;
            reg.win9x = line.win9x;
            reg.Add(kNeighbour);
            s.build(reg);
            const size_t keys = reg.Count(reg.Find(kTop));
            const size_t inner = reg.Inner(reg.Find(kTop));
            EXPECT_EQ(ERROR_SUCCESS, DeleteTree(reg));
            EXPECT_EQ(nullptr, reg.Find(kTop));
            EXPECT_NE(nullptr, reg.Find(kNeighbour));
            if (line.win9x) {
                EXPECT_EQ(1u, reg.calls) << "the registry's one call";
                continue;
            }
            EXPECT_LE(reg.calls, 2 * (keys - inner) + s.callsPerInner * inner)
                << keys << " keys, " << inner << " with sub-keys";
            EXPECT_LE(reg.opens, s.opensPerInner * inner)
                << keys << " keys, " << inner << " with sub-keys";
            EXPECT_LE(reg.maxOpen, s.maxOpen);
        }
}

// Names below the top, each level named name.
std::string Chain(const std::string& name, int levels)
{
    std::string r = name;
    for (int i = 1; i < levels; ++i)
        r += "\\" + name;
    return r;
}

// Key names are text in the ANSI code page. In 932 the second byte of 表, ソ,
// 十 and 能 is 0x5C, the backslash, and separates nothing: not when the walk
// climbs from such a key, nor where it names a long path in pieces, and the
// keys listed after such a name go too. On 1252 a name may end in 0xE9 (é),
// which 932 would take for a lead byte, before a real separator.
TEST(RegTree, NamesWhoseSecondByteIsABackslashGoLikeAnyOther)
{
    const std::string hyo = "\x95\x5C", noh = "\x94\x5C", juu = "\x8F\x5C";
    const std::string soft = "\x83\x5C\x83\x74\x83\x67"; // ソフト
    const std::string halfSoft = "\xBF\xCC\xC4";         // ｿﾌﾄ, single bytes
    const std::string modem = "System\\CurrentControlSet\\Services\\Class\\Modem\\0001";
    struct Tree {
        const char* what;
        LeadByte lead;
        std::string top;
        std::vector<std::string> keys; // below the top
        std::string neighbour;         // beside it, its name beginning with the top's
    };
    const Tree trees[] = {
        {"表\\x beside Z", Lead932, kTop, {hyo + "\\x", "Z"}, std::string(kTop) + hyo},
        {"a modem class instance with ソフト and ソフト\\能 below it",
         Lead932,
         modem,
         {"Init", soft + "\\" + noh},
         modem + soft},
        {"十, 能, 表 and ｿﾌﾄ side by side, each with a child",
         Lead932,
         kTop,
         {juu + "\\a", noh + "\\b", hyo + "\\c", halfSoft + "\\d"},
         std::string(kTop) + juu},
        {"a chain of 表 past 259 bytes beside one of ソフト",
         Lead932,
         kTop,
         {"7&1A2B3C4D&0&1\\" + Chain(hyo, 100), Chain(soft, 45), halfSoft},
         std::string(kTop) + hyo},
        {"a chain of 能 past 259 bytes, a call's last byte falling elsewhere in a name",
         Lead932,
         kTop,
         {"00\\" + Chain(noh, 120)},
         std::string(kTop) + noh},
        {"on 1252, café\\x and a chain of é past 259 bytes",
         Lead1252,
         kTop,
         {"caf\xE9\\x", Chain("\xE9", 150), "\xE9\\" + Chain("a\xE9", 90)},
         std::string(kTop) + "\xE9"},
    };
    for (const Line& line : kLines)
        for (const Tree& t : trees) {
            SCOPED_TRACE(std::string(line.what) + ", " + t.what);
            FakeRegistry reg(t.lead);
            reg.win9x = line.win9x;
            reg.Add(t.neighbour);
            reg.Add(t.top);
            for (const std::string& k : t.keys)
                reg.Add(t.top + "\\" + k);
            const size_t keys = reg.Count(reg.Find(t.top));
            EXPECT_EQ(ERROR_SUCCESS, DeleteTree(reg, t.top.c_str()));
            EXPECT_EQ(nullptr, reg.Find(t.top));
            EXPECT_NE(nullptr, reg.Find(t.neighbour));
            EXPECT_LE(reg.opens, 8 * keys) << keys << " keys";
        }
}

TEST(RegTree, MissingOrClosedTopIsReportedAsTheRegistryAnswers)
{
    FakeRegistry reg;
    reg.Add("ENUM\\USB");
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, DeleteTree(reg));
    reg.Add(kTop)->denyOpen = true;
    EXPECT_EQ(ERROR_ACCESS_DENIED, DeleteTree(reg));
    EXPECT_NE(nullptr, reg.Find(kTop));
}

// A tree of three children, each with three of its own; the faults are put
// on some of them.
FakeRegistry::Node* BuildNine(FakeRegistry& reg)
{
    FakeRegistry::Node* top = reg.Add(kTop);
    for (const char* a : {"a", "b", "c"})
        for (const char* b : {"1", "2", "3"})
            reg.Add(std::string(kTop) + "\\" + a + "\\" + b);
    return top;
}

// On both lines: what stays keeps its parent and the top, the rest goes. On
// 95/98/Me a Delete of the parent of a key that stays would take it along.
// A fault that only the walk meets (a listing that fails) does not keep
// 95/98/Me's one call from taking the tree.
TEST(RegTree, WhatCannotGoStaysWithItsAncestorsAndEverythingElseGoes)
{
    struct Fault {
        const char* what;
        const char* key; // below the top
        void (*apply)(FakeRegistry::Node*);
        std::vector<const char*> left; // below the top, besides the top itself
        LONG rc;
        bool walkOnly; // only the walk meets the fault
    };
    const Fault faults[] = {
        {"a grandchild that may not be deleted",
         "b\\2",
         [](FakeRegistry::Node* n) { n->denyDelete = true; },
         {"b", "b\\2"},
         ERROR_ACCESS_DENIED,
         false},
        {"a grandchild that cannot be opened, with a key below it",
         "b\\2",
         [](FakeRegistry::Node* n) {
             n->denyOpen = true;
             n->kids.emplace_back(new FakeRegistry::Node);
             n->kids.back()->name = "x";
             n->kids.back()->parent = n;
         },
         {"b", "b\\2", "b\\2\\x"},
         ERROR_ACCESS_DENIED,
         false},
        {"a child whose children cannot be listed",
         "a",
         [](FakeRegistry::Node* n) { n->enumFails = true; },
         {"a", "a\\1", "a\\2", "a\\3"},
         ERROR_BADKEY,
         true},
        {"a grandchild that the registry says it deleted and keeps",
         "c\\1",
         [](FakeRegistry::Node* n) { n->lieOnDelete = true; },
         {"c", "c\\1"},
         ERROR_ACCESS_DENIED,
         false},
        {"the first and the last grandchild may not be deleted",
         "a\\1",
         [](FakeRegistry::Node* n) {
             n->denyDelete = true;
             n->parent->parent->kids.back()->kids.back()->denyDelete = true;
         },
         {"a", "a\\1", "c", "c\\3"},
         ERROR_ACCESS_DENIED,
         false},
    };
    for (const Line& line : kLines)
        for (const Fault& f : faults) {
            SCOPED_TRACE(std::string(line.what) + ", " + f.what);
            FakeRegistry reg;
            reg.win9x = line.win9x;
            BuildNine(reg);
            f.apply(reg.Find(std::string(kTop) + "\\" + f.key));
            if (line.win9x && f.walkOnly) {
                EXPECT_EQ(ERROR_SUCCESS, DeleteTree(reg));
                EXPECT_EQ(1u, reg.calls) << "the registry's one call";
                EXPECT_EQ(nullptr, reg.Find(kTop));
                continue;
            }
            EXPECT_EQ(f.rc, DeleteTree(reg));
            ASSERT_NE(nullptr, reg.Find(kTop));
            EXPECT_EQ(f.left.size() + 1, reg.Count(reg.Find(kTop)))
                << "keys left, the top with them";
            for (const char* k : f.left)
                EXPECT_NE(nullptr, reg.Find(std::string(kTop) + "\\" + k)) << k;
        }
}

TEST(RegTree, AFailureDeepDownKeepsItsAncestorsAlone)
{
    // A chain of 600 levels whose last key may not be deleted, with a leaf
    // beside it at level 100 and at level 550: both leaves go.
    FakeRegistry reg;
    FakeRegistry::Node* n = reg.Add(std::string(kTop) + "\\deep");
    FakeRegistry::Node* early = nullptr;
    FakeRegistry::Node* late = nullptr;
    for (int depth = 2; depth <= 601; ++depth) {
        n = reg.AddBelow(n, "0000");
        early = depth == 100 ? n : early;
        late = depth == 550 ? n : late;
    }
    n->denyDelete = true;
    reg.AddBelow(early, "z");
    reg.AddBelow(late, "z");
    reg.AddChain(std::string(kTop) + "\\other", 20);
    EXPECT_EQ(ERROR_ACCESS_DENIED, DeleteTree(reg));
    EXPECT_EQ(nullptr, reg.Find(std::string(kTop) + "\\other"));
    EXPECT_EQ(1u, early->kids.size()) << "the leaf at level 100 went";
    EXPECT_EQ(1u, late->kids.size()) << "the leaf at level 550 went";
    EXPECT_EQ(602u, reg.Count(reg.Find(kTop))) << "the top and the chain";
}

TEST(RegTree, AKeyDeeperThanItsPathCanHoldStaysAndTheRestGoes)
{
    // 3500 levels of "0000" take more than the walk's path holds. The NT
    // line refuses each of them with its sub-keys, so the walk has to go
    // down; 95/98/Me take the tree in one call.
    for (const Line& line : kLines) {
        SCOPED_TRACE(line.what);
        FakeRegistry reg;
        reg.win9x = line.win9x;
        FakeRegistry::Node* deep = reg.AddChain(std::string(kTop) + "\\deep", 3500);
        reg.AddChain(std::string(kTop) + "\\other", 20);
        LONG rc = DeleteTree(reg);
        EXPECT_EQ(nullptr, reg.Find(std::string(kTop) + "\\other"));
        if (line.win9x) {
            EXPECT_EQ(ERROR_SUCCESS, rc);
            EXPECT_TRUE(deep->gone);
            continue;
        }
        EXPECT_NE(ERROR_SUCCESS, rc);
        EXPECT_NE(ERROR_FILE_NOT_FOUND, rc);
        EXPECT_NE(nullptr, reg.Find(kTop));
        EXPECT_FALSE(deep->gone);
        EXPECT_LE(reg.opens, 8u * 3522);
    }
}

// Keys that answer 2 when the walk opens them: gone meanwhile, or listed
// under a name that does not open again. Either way the walk goes on with
// the others, and says 2 only of a top that was never there; a child whose
// deletion answered 2 is passed over, not opened to be emptied.
TEST(RegTree, AChildThatAnswers2OnOpenIsPassedOverAndTheOthersGo)
{
    for (const Line& line : kLines) {
        SCOPED_TRACE(line.what);
        FakeRegistry reg;
        reg.win9x = line.win9x;
        BuildNine(reg);
        reg.Add(std::string(kTop) + "\\b\\2\\x")->unnamed = true;
        reg.Find(std::string(kTop) + "\\c")->unnamed = true; // with its three
        LONG rc = DeleteTree(reg);
        if (line.win9x) {
            // Deleting the parent takes the unnamed key along.
            EXPECT_EQ(ERROR_SUCCESS, rc);
            EXPECT_EQ(nullptr, reg.Find(kTop));
        } else {
            // The parent's Delete is refused: it and the top stay.
            EXPECT_EQ(ERROR_ACCESS_DENIED, rc);
            FakeRegistry::Node* top = reg.Find(kTop);
            ASSERT_NE(nullptr, top);
            EXPECT_EQ(8u, reg.Count(top)) << "the top, b, b\\2, x, c and c's three";
            EXPECT_NE(nullptr, reg.Find(std::string(kTop) + "\\b\\2"));
            EXPECT_EQ(nullptr, reg.Find(std::string(kTop) + "\\a"));
        }
        EXPECT_EQ(0u, reg.opensAfter2) << "a child opened after its deletion answered 2";
        EXPECT_LE(reg.calls, 200u);
    }
}

// At every moment of the walk, someone else deletes a key: the top, a child
// with its subtree, or a leaf. The walk ends within its bound and the top is
// gone, which it reports as 0.
TEST(RegTree, AKeyThatVanishesDuringTheWalkCountsAsGone)
{
    const char* const vanishing[] = {"", "\\b", "\\b\\2", "\\c\\3"};
    for (const Line& line : kLines)
        for (const char* rel : vanishing) {
            unsigned long undisturbed;
            {
                FakeRegistry reg;
                reg.win9x = line.win9x;
                BuildNine(reg);
                DeleteTree(reg);
                undisturbed = reg.calls;
            }
            // From the second call on: the first is the open of the top.
            for (unsigned long at = 2; at <= undisturbed; ++at) {
                SCOPED_TRACE(std::string(line.what) + ", " + kTop + rel + " at call " +
                             std::to_string(at));
                FakeRegistry reg;
                reg.win9x = line.win9x;
                BuildNine(reg);
                reg.Add(kNeighbour);
                reg.VanishAt(reg.Find(std::string(kTop) + rel), at);
                EXPECT_EQ(ERROR_SUCCESS, DeleteTree(reg));
                EXPECT_EQ(nullptr, reg.Find(kTop));
                EXPECT_NE(nullptr, reg.Find(kNeighbour));
                EXPECT_LE(reg.calls, undisturbed + 12);
            }
        }
}

// The calls of an undisturbed walk of BuildNine's tree on a line: the moments
// at which the tests below disturb it.
unsigned long UndisturbedCalls(const Line& line, void (*fault)(FakeRegistry&))
{
    FakeRegistry reg;
    reg.win9x = line.win9x;
    BuildNine(reg);
    fault(reg);
    DeleteTree(reg);
    return reg.calls;
}

// A key that may not be deleted keeps the top; someone else deletes another
// key at any moment of the walk, which then answers 2 to the calls that meet
// it. That 2 says nothing of the key that stays: the walk never answers 2 (a
// top that never was there) nor 0.
TEST(RegTree, ARefusedKeyBesideOneThatVanishesNeverAnswers2)
{
    struct Pair {
        const char* refused;   // below the top
        const char* vanishing; // below the top
    };
    const Pair pairs[] = {{"a\\1", "b"}, {"b\\1", "b\\2"}, {"c\\3", "b"}, {"a\\1", "c\\3"}};
    for (const Line& line : kLines)
        for (const Pair& p : pairs) {
            static const Pair* s_pair;
            s_pair = &p;
            auto refuse = [](FakeRegistry& r) {
                r.Find(std::string(kTop) + "\\" + s_pair->refused)->denyDelete = true;
            };
            const unsigned long undisturbed = UndisturbedCalls(line, refuse);
            for (unsigned long at = 1; at <= undisturbed; ++at) {
                SCOPED_TRACE(std::string(line.what) + ", " + p.refused + " refused, " +
                             p.vanishing + " gone at call " + std::to_string(at));
                FakeRegistry reg;
                reg.win9x = line.win9x;
                BuildNine(reg);
                refuse(reg);
                reg.Add(kNeighbour);
                reg.VanishAt(reg.Find(std::string(kTop) + "\\" + p.vanishing), at);
                LONG rc = DeleteTree(reg);
                EXPECT_NE(ERROR_FILE_NOT_FOUND, rc);
                EXPECT_NE(ERROR_SUCCESS, rc);
                EXPECT_NE(nullptr, reg.Find(std::string(kTop) + "\\" + p.refused));
                EXPECT_EQ(nullptr, reg.Find(std::string(kTop) + "\\" + p.vanishing));
                EXPECT_NE(nullptr, reg.Find(kNeighbour));
            }
        }
}

// From any moment of the walk on, a key no longer opens, with a code other
// than 2: no access (which refuses its deletion too), or a failure of the
// registry's own. A key that does not open is not gone: the walk answers 0
// exactly when the top is gone, and never 2.
TEST(RegTree, AKeyThatNoLongerOpensIsNotTakenForGone)
{
    struct Failure {
        const char* key; // below the top, "" for the top
        LONG code;
    };
    const Failure failures[] = {{"", ERROR_ACCESS_DENIED},    {"", ERROR_OUTOFMEMORY},
                                {"\\b", ERROR_ACCESS_DENIED}, {"\\b", ERROR_OUTOFMEMORY},
                                {"\\b\\2", ERROR_BADKEY},     {"\\c", ERROR_ACCESS_DENIED}};
    for (const Line& line : kLines)
        for (const Failure& f : failures) {
            const unsigned long undisturbed = UndisturbedCalls(line, [](FakeRegistry&) {});
            for (unsigned long at = 1; at <= undisturbed; ++at) {
                SCOPED_TRACE(std::string(line.what) + ", " + kTop + f.key + " fails with " +
                             std::to_string(f.code) + " from call " + std::to_string(at));
                FakeRegistry reg;
                reg.win9x = line.win9x;
                BuildNine(reg);
                reg.Add(kNeighbour);
                reg.FailOpensAt(reg.Find(std::string(kTop) + f.key), at, f.code);
                LONG rc = DeleteTree(reg);
                EXPECT_NE(ERROR_FILE_NOT_FOUND, rc);
                EXPECT_EQ(rc == ERROR_SUCCESS, reg.Find(kTop) == nullptr) << "answered " << rc;
                EXPECT_NE(nullptr, reg.Find(kNeighbour));
            }
        }
}

// A key whose path from the registry's root is just as long as one call
// can name (259 characters), one character longer, or longer still, with a
// leaf below it or a key with a leaf of its own: the walk names it from the
// root or from a key it holds further down, and it goes with the rest.
// Around the second call's length too.
TEST(RegTree, PathsAroundTheLengthOneCallNamesGo)
{
    const std::string top = kTop;
    for (const Line& line : kLines)
        for (int below : {1, 2})
            for (size_t length : {250u, 258u, 259u, 260u, 261u, 262u, 270u, 510u, 515u, 516u, 517u,
                                  518u, 519u, 520u, 530u}) {
                SCOPED_TRACE(std::string(line.what) + ", a key " + std::to_string(length) +
                             " characters from the root with " + std::to_string(below) +
                             " levels below it");
                FakeRegistry reg;
                reg.win9x = line.win9x;
                reg.Add(kNeighbour);
                // Names of 9 characters, and the last one of what is left.
                FakeRegistry::Node* n = reg.Add(top);
                size_t at = top.size();
                for (int i = 0; at + 10 < length; ++i, at += 10)
                    n = reg.AddBelow(n, "level" + std::to_string(1000 + i));
                n = reg.AddBelow(n, std::string(length - at - 1, 'k'));
                ASSERT_EQ(length, at + 1 + n->name.size());
                reg.AddBelow(n->parent, "z");
                for (int i = 0; i < below; ++i)
                    n = reg.AddBelow(n, "leaf");
                EXPECT_EQ(ERROR_SUCCESS, DeleteTree(reg));
                EXPECT_EQ(nullptr, reg.Find(top));
                EXPECT_NE(nullptr, reg.Find(kNeighbour));
            }
}

// A chain of more levels than the walk goes into, with names short enough
// for its path: the NT line refuses each key of it with its sub-keys, so the
// walk stops at its bound. The top stays with the chain, its neighbours stay,
// the key beside the chain goes, and the walk says the top is still there.
TEST(RegTree, AChainDeeperThanTheLevelsTheWalkGoesIntoStays)
{
    FakeRegistry reg;
    reg.Add(kNeighbour);
    reg.Add(std::string(kTop) + "2");
    FakeRegistry::Node* n = reg.Add(kTop);
    for (int i = 0; i < regtree::kLevels + 10; ++i)
        n = reg.AddBelow(n, "a");
    reg.Add(std::string(kTop) + "\\z");
    LONG rc = DeleteTree(reg);
    EXPECT_NE(ERROR_SUCCESS, rc);
    EXPECT_NE(ERROR_FILE_NOT_FOUND, rc);
    EXPECT_NE(nullptr, reg.Find(kTop));
    EXPECT_FALSE(n->gone);
    EXPECT_EQ(nullptr, reg.Find(std::string(kTop) + "\\z"));
    EXPECT_NE(nullptr, reg.Find(kNeighbour));
    EXPECT_NE(nullptr, reg.Find(std::string(kTop) + "2"));
}

// Every key below the top says it is deleted and stays; the top is refused,
// so the walk meets each of them.
TEST(RegTree, ARegistryThatAlwaysLiesStillEnds)
{
    for (const Line& line : kLines) {
        SCOPED_TRACE(line.what);
        FakeRegistry reg;
        reg.win9x = line.win9x;
        BuildNine(reg);
        std::vector<FakeRegistry::Node*> all = {reg.Find(kTop)};
        for (size_t i = 0; i < all.size(); ++i)
            for (const auto& k : all[i]->kids)
                all.push_back(k.get());
        for (FakeRegistry::Node* n : all)
            n->lieOnDelete = true;
        all[0]->lieOnDelete = false;
        all[0]->denyDelete = true;
        EXPECT_EQ(ERROR_ACCESS_DENIED, DeleteTree(reg));
        EXPECT_EQ(13u, reg.Count(reg.Find(kTop)));
        EXPECT_LE(reg.calls, 13u * 10) << "each key is tried once";
    }
}

} // namespace
