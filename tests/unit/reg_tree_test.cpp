// The tree walk that deletes a key with everything below it, against a
// registry of the test's own that can refuse, fail and lie: how deep or wide
// the tree is, and whatever the registry answers, the walk ends, holds few
// keys open, deletes what can be deleted and says whether the key is gone.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/win32/reg_tree.h"

namespace
{

std::string Lower(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// A registry as the NT line keeps it: children listed in name order, a key
// with children refused by Delete, one level or a path per Open.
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
    };

    FakeRegistry() { root_.name = "HKLM"; }

    // Creates the key at a path below the top, with its parents.
    Node* Add(const std::string& path)
    {
        Node* n = &root_;
        size_t start = 0;
        while (start <= path.size()) {
            size_t end = path.find('\\', start);
            if (end == std::string::npos)
                end = path.size();
            std::string part = path.substr(start, end - start);
            Node* kid = Child(n, part);
            if (kid == nullptr) {
                n->kids.emplace_back(new Node);
                kid = n->kids.back().get();
                kid->name = part;
                kid->parent = n;
                std::sort(n->kids.begin(), n->kids.end(),
                          [](const std::unique_ptr<Node>& a, const std::unique_ptr<Node>& b) {
                              return Lower(a->name) < Lower(b->name);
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
    size_t Count(const Node* n) const
    {
        size_t c = 1;
        for (const auto& k : n->kids)
            c += Count(k.get());
        return c;
    }

    // --- What the walk calls.
    LONG Open(HKEY hParent, const char* name, HKEY* phKey)
    {
        ++calls;
        Node* n = Below(hParent, name);
        if (n == nullptr)
            return ERROR_FILE_NOT_FOUND;
        if (n->denyOpen)
            return ERROR_ACCESS_DENIED;
        HKEY h = reinterpret_cast<HKEY>(static_cast<uintptr_t>(nextHandle_++));
        open_[h] = n;
        maxOpen = std::max(maxOpen, open_.size());
        *phKey = h;
        return ERROR_SUCCESS;
    }
    LONG Enum(HKEY hKey, DWORD index, char* name, DWORD* pcch)
    {
        ++calls;
        Node* n = NodeOf(hKey);
        if (n == nullptr)
            return ERROR_INVALID_HANDLE;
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
        ++calls;
        Node* n = Below(hParent, name);
        if (n == nullptr)
            return ERROR_FILE_NOT_FOUND;
        if (n->lieOnDelete)
            return ERROR_SUCCESS;
        if (n->denyDelete || !n->kids.empty())
            return ERROR_ACCESS_DENIED;
        for (const auto& h : open_)
            EXPECT_NE(n, h.second) << "a key is deleted while the walk holds it open";
        auto& kids = n->parent->kids;
        kids.erase(std::find_if(kids.begin(), kids.end(),
                                [n](const std::unique_ptr<Node>& k) { return k.get() == n; }));
        return ERROR_SUCCESS;
    }
    void Close(HKEY hKey)
    {
        ++calls;
        EXPECT_EQ(1u, open_.erase(hKey)) << "a handle closed that was not open";
    }

    size_t OpenNow() const { return open_.size(); }
    size_t maxOpen = 0;
    unsigned long calls = 0;

private:
    static Node* Child(Node* n, const std::string& name)
    {
        const std::string lower = Lower(name);
        for (const auto& k : n->kids)
            if (k->name.size() == name.size() && Lower(k->name) == lower)
                return k.get();
        return nullptr;
    }
    static Node* Walk(Node* n, const std::string& path)
    {
        size_t start = 0;
        while (n != nullptr && start <= path.size()) {
            size_t end = path.find('\\', start);
            if (end == std::string::npos)
                end = path.size();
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

    Node root_;
    std::map<HKEY, Node*> open_;
    unsigned nextHandle_ = 0x1000;
};

const char kTop[] = "ENUM\\USB\\VID_0D5A&PID_0213";

// Runs the walk and checks what holds for every run: it ended, it gave back
// every handle, and it never held more than the key, its parent and one
// look at a deleted key.
LONG DeleteTree(FakeRegistry& reg, const char* path = kTop)
{
    LONG rc = regtree::DeleteTree(reg, HKEY_LOCAL_MACHINE, path);
    EXPECT_EQ(0u, reg.OpenNow()) << "handles left open";
    EXPECT_LE(reg.maxOpen, 3u) << "keys held open at once";
    return rc;
}

TEST(RegTree, DeletesTreesOfAnyShape)
{
    struct Shape {
        const char* what;
        void (*build)(FakeRegistry&);
    };
    const Shape shapes[] = {
        {"a leaf", [](FakeRegistry& r) { r.Add(kTop); }},
        {"8000 children",
         [](FakeRegistry& r) {
             FakeRegistry::Node* top = r.Add(kTop);
             for (int i = 0; i < 8000; ++i)
                 r.AddBelow(top, std::to_string(10000 + i)); // in name order
         }},
        {"a chain of 600 levels, deeper than the levels counted",
         [](FakeRegistry& r) { r.AddChain(kTop, 600); }},
        {"a chain with children at every level",
         [](FakeRegistry& r) {
             FakeRegistry::Node* n = r.Add(kTop);
             for (int i = 0; i < 40; ++i) {
                 r.AddBelow(n, "a");
                 n = r.AddBelow(n, "b");
                 r.AddBelow(n, "c");
             }
         }},
    };
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.what);
        FakeRegistry reg;
        reg.Add("ENUM\\USB\\VID_0D5A&PID_0214\\0000"); // a neighbour
        s.build(reg);
        EXPECT_EQ(ERROR_SUCCESS, DeleteTree(reg));
        EXPECT_EQ(nullptr, reg.Find(kTop));
        EXPECT_NE(nullptr, reg.Find("ENUM\\USB\\VID_0D5A&PID_0214\\0000"));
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

TEST(RegTree, WhatCannotGoStaysAndEverythingElseGoes)
{
    struct Fault {
        const char* what;
        const char* key; // below the top
        void (*apply)(FakeRegistry::Node*);
        std::vector<const char*> left; // below the top, besides the top itself
    };
    const Fault faults[] = {
        {"a grandchild that may not be deleted",
         "b\\2",
         [](FakeRegistry::Node* n) { n->denyDelete = true; },
         {"b", "b\\2"}},
        {"a grandchild that cannot be opened, with a key below it",
         "b\\2",
         [](FakeRegistry::Node* n) {
             n->denyOpen = true;
             n->kids.emplace_back(new FakeRegistry::Node);
             n->kids.back()->name = "x";
             n->kids.back()->parent = n;
         },
         {"b", "b\\2", "b\\2\\x"}},
        {"a child whose children cannot be listed",
         "a",
         [](FakeRegistry::Node* n) { n->enumFails = true; },
         {"a", "a\\1", "a\\2", "a\\3"}},
        {"a grandchild that the registry says it deleted and keeps",
         "c\\1",
         [](FakeRegistry::Node* n) { n->lieOnDelete = true; },
         {"c", "c\\1"}},
        {"the first and the last grandchild may not be deleted",
         "a\\1",
         [](FakeRegistry::Node* n) {
             n->denyDelete = true;
             n->parent->parent->kids.back()->kids.back()->denyDelete = true;
         },
         {"a", "a\\1", "c", "c\\3"}},
    };
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.what);
        FakeRegistry reg;
        BuildNine(reg);
        f.apply(reg.Find(std::string(kTop) + "\\" + f.key));
        EXPECT_NE(ERROR_SUCCESS, DeleteTree(reg));
        ASSERT_NE(nullptr, reg.Find(kTop));
        EXPECT_EQ(f.left.size() + 1, reg.Count(reg.Find(kTop))) << "keys left, the top with them";
        for (const char* k : f.left)
            EXPECT_NE(nullptr, reg.Find(std::string(kTop) + "\\" + k)) << k;
    }
}

TEST(RegTree, AFailureBelowTheCountedLevelsKeepsTheDeepestCountedAncestor)
{
    // A chain of 600 levels whose last key may not be deleted, with a leaf
    // beside it at level 100 and at level 550. Above the levels counted one
    // by one, the leaf still goes; below them the walk cannot tell failed
    // keys apart, and the ancestor at the last counted level stays whole.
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
    EXPECT_NE(ERROR_SUCCESS, DeleteTree(reg));
    EXPECT_EQ(nullptr, reg.Find(std::string(kTop) + "\\other"));
    EXPECT_EQ(1u, early->kids.size()) << "the leaf at level 100 went";
    EXPECT_EQ(2u, late->kids.size()) << "the leaf at level 550 stayed with its ancestor";
    EXPECT_EQ(603u, reg.Count(reg.Find(kTop))) << "the top, the chain and the late leaf";
}

TEST(RegTree, ARegistryThatAlwaysLiesStillEnds)
{
    FakeRegistry reg;
    BuildNine(reg);
    std::vector<FakeRegistry::Node*> all = {reg.Find(kTop)};
    for (size_t i = 0; i < all.size(); ++i)
        for (const auto& k : all[i]->kids)
            all.push_back(k.get());
    for (FakeRegistry::Node* n : all)
        n->lieOnDelete = true;
    EXPECT_NE(ERROR_SUCCESS, DeleteTree(reg));
    EXPECT_EQ(13u, reg.Count(reg.Find(kTop)));
    EXPECT_LT(reg.calls, 1000u) << "each key is tried a bounded number of times";
}

} // namespace
