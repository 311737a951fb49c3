// The machines on which the host work of both detections is counted, and the
// promises that work keeps: every registry probe is one open and, when the
// key exists, its queries and one close, one key at a time; no key is
// opened twice and no value read twice; every OEM copy is opened once and,
// when it opens, sized, read and tested once and closed. The counts are
// bounded by what each instance number or file may cost, not re-derived
// from the algorithm.
#pragma once

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "detect/plan.h"
#include "tests/perf/inf_text.h"
#include "tests/sim/sim_machine.h"
#include "tests/support/class_listing.h"
#include "tests/support/product_rows.h"
#include "tests/support/win2000_machine.h"

namespace perf
{

typedef std::map<std::string, long> OpCounts;

inline OpCounts CountOps(const sim::Machine& m)
{
    OpCounts c;
    for (const sim::Op& op : m.ops)
        ++c[op.call];
    return c;
}

inline long Total(const OpCounts& c)
{
    long n = 0;
    for (const auto& e : c)
        n += e.second;
    return n;
}

// "RegCloseKey 768, RegOpenKey 768, ..." (calls with a count of 0 left out).
inline std::string Render(const OpCounts& c)
{
    std::string s;
    for (const auto& e : c) {
        if (e.second == 0)
            continue;
        if (!s.empty())
            s += ", ";
        s += e.first + " " + std::to_string(e.second);
    }
    return s + " (total " + std::to_string(Total(c)) + ")";
}

const int kInstances = 256;

// --- Windows 98 ---------------------------------------------------------------

struct Win98Machine {
    const char* name;
    bool bClassKeys; // 256 instances in each of Usb, Wdm, WDMMODEM and Modem
    bool bProduct;   // every instance is the product's (else some other device's)
};

const Win98Machine kWin98Machines[] = {
    {"256 instances per class, all the product's", true, true},
    {"256 instances per class, all other devices'", true, false},
    {"no class instances", false, false},
};

inline void BuildWin98(sim::Machine& m, const Win98Machine& w)
{
    m.version = winver::kWin98;
    if (!w.bClassKeys)
        return;
    for (int k = 0; k < kInstances; ++k) {
        char devKey[32];
        std::snprintf(devKey, sizeof(devKey), "5&%08X&0&%d", 0x1A2B0000u + k, k % 4);
        std::string usb = rows::Instance(rows::kUsbClass, k);
        if (w.bProduct) {
            m.SetString(usb, "DriverDesc", rows::kProductDesc);
            m.SetString(usb, "DeviceKey", devKey);
            m.SetString(std::string(rows::kUsbEnum) + "\\" + devKey, "Device", "VRKUSB");
            m.SetString(rows::Instance(rows::kWdmClass, k), "MatchingDeviceId", rows::kHardwareId);
            m.SetString(rows::Instance(rows::kWdmModemClass, k), "MatchingDeviceId",
                        "MDM\\VID_0D5A&PID_0213");
            m.SetString(rows::Instance(rows::kModemClass, k), "MatchingDeviceId",
                        "WDM_MODEM\\VKQ9901");
        } else {
            m.SetString(usb, "DriverDesc", "USB Composite Device");
            m.SetString(usb, "DeviceKey", devKey);
            m.SetString(rows::Instance(rows::kWdmClass, k), "MatchingDeviceId",
                        "USB\\VID_046D&PID_C016");
            m.SetString(rows::Instance(rows::kWdmModemClass, k), "MatchingDeviceId",
                        "MDM\\VID_0572&PID_1300");
            m.SetString(rows::Instance(rows::kModemClass, k), "MatchingDeviceId",
                        "WDM_MODEM\\OTHER01");
        }
    }
}

// Where the verdict's part of one DetectOnWin9x record ends: at the listing
// of the modem class, with which the plan's part begins (the modem class,
// the directories its rows hang from, and the product's rows when nothing
// else shows it is there).
inline size_t VerdictEnd(const std::vector<sim::Op>& ops)
{
    const std::string modem = sim::Fold("System\\CurrentControlSet\\Services\\Class\\Modem");
    for (size_t i = 0; i < ops.size(); ++i)
        if (ops[i].call == "RegOpenKeyToList" && sim::Fold(ops[i].path) == modem)
            return i;
    return ops.size();
}

// What one DetectOnWin9x promises on a Windows 95/98/Me machine. Its
// verdict's part: registry reads and the INF files alone; one instance key
// open at a time, each closed; each of the USB, WDM and WDM modem class keys
// opened to be listed once, counted once, each index listed once and none
// past the count, and none of their values read; every listed instance
// number opened once and no number that is not listed (every number only
// when a class holds more sub-keys than there are numbers); no other key
// but an enumerated device that a USB instance names (at most one an
// instance number); no key opened twice, no value read twice, at most two
// values a key (a USB instance's DriverDesc and DeviceKey); the four INF
// files at most, the Windows directory asked at most twice. The plan's
// part: the modem class listed once and each of its listed instances opened
// once, at most three of its values read; the Windows and the system
// directory asked at most once each; no other class instance opened; each
// file row and key row looked at at most once. Appends each broken promise
// to *pBroken.
inline void CheckWin98Promises(const sim::Machine& m, std::vector<std::string>* pBroken)
{
    static const std::set<std::string> calls = {
        "RegOpenKey",      "RegQueryValue", "RegCloseKey",         "RegOpenKeyToList",
        "RegCountSubKeys", "RegEnumSubKey", "GetWindowsDirectory", "GetFileAttributes"};
    static const char* const classes[] = {"Usb", "Wdm", "WDMMODEM"};
    const std::string classRoot = "System\\CurrentControlSet\\Services\\Class\\";
    const std::string devices = sim::Fold("ENUM\\USB\\VID_0D5A&PID_0213\\");
    const size_t end = VerdictEnd(m.ops);
    std::map<std::string, int> opened;  // folded path: opens
    std::map<std::string, int> listed;  // folded class key: opens to list
    std::map<std::string, long> counts; // folded class key: its count
    std::map<std::string, int> values;  // folded path: values read
    std::set<std::string> read;         // folded path and value name, or listed index
    std::set<std::string> classKeys, instances, modems;
    bool usbClass = false;
    for (const char* cls : classes) {
        classKeys.insert(sim::Fold(classRoot + cls));
        usbClass = usbClass || (std::string(cls) == "Usb" && m.KeyExists(classRoot + cls));
        for (const std::string& k : listing::InstancesToOpen(m, (classRoot + cls + "\\").c_str()))
            instances.insert(sim::Fold(k));
    }
    const std::string modemClass = sim::Fold(classRoot + "Modem");
    for (const std::string& k : listing::InstancesToOpen(m, (classRoot + "Modem\\").c_str()))
        modems.insert(sim::Fold(k));
    int held = 0;
    long deviceOpens = 0;
    std::map<std::string, long> planCalls;
    for (size_t i = 0; i < m.ops.size(); ++i) {
        const sim::Op& op = m.ops[i];
        const std::string key = sim::Fold(op.path);
        const bool verdict = i < end;
        if (!calls.count(op.call) && !(op.call == "GetSystemDirectory" && !verdict)) {
            pBroken->push_back(op.call + " is no part of detection");
        } else if (op.call == "RegOpenKeyToList") {
            if (verdict ? !classKeys.count(key) : key != modemClass)
                pBroken->push_back("not detection's to list: " + op.path);
            if (++listed[key] == 2)
                pBroken->push_back("listed twice: " + op.path);
            if (op.result == 0)
                ++held;
        } else if (op.call == "RegCountSubKeys") {
            if (counts.count(key))
                pBroken->push_back("counted twice: " + op.path);
            counts[key] = static_cast<long>(op.arg);
        } else if (op.call == "RegEnumSubKey") {
            if (!read.insert(key + "#" + std::to_string(op.arg)).second)
                pBroken->push_back("an index listed twice: " + op.path);
            if (!counts.count(key) || static_cast<long>(op.arg) >= counts[key])
                pBroken->push_back("listed past the count: " + op.path);
        } else if (op.call == "RegOpenKey") {
            if (++opened[key] == 2)
                pBroken->push_back("opened twice: " + op.path);
            if (verdict && key.compare(0, devices.size(), devices) == 0)
                ++deviceOpens;
            else if (verdict ? !instances.count(key)
                             : !modems.count(key) &&
                                   key.compare(0, classRoot.size(), sim::Fold(classRoot)) == 0)
                pBroken->push_back("opened, and not listed: " + op.path);
            if (op.result == 0 && ++held > 1)
                pBroken->push_back("a second key open at " + op.path);
        } else if (op.call == "RegCloseKey") {
            --held;
        } else if (op.call == "RegQueryValue") {
            if (!read.insert(key + "[" + sim::Fold(op.name) + "]").second)
                pBroken->push_back("read twice: " + op.path + " [" + op.name + "]");
            if (++values[key] == (verdict ? 3 : 4))
                pBroken->push_back("too many values read from " + op.path);
            if (classKeys.count(key) || key == modemClass)
                pBroken->push_back("a class key read: " + op.path + " [" + op.name + "]");
        } else if (!verdict) {
            if (op.call != "GetFileAttributes" && ++planCalls[op.call] == 2)
                pBroken->push_back(op.call + " twice for the plan");
        }
        if (!verdict && op.call == "GetFileAttributes" && ++planCalls[key] == 2)
            pBroken->push_back("looked at twice for the plan: " + op.path);
    }
    if (held != 0 || m.OpenKeyHandles() != 0)
        pBroken->push_back("a key left open");
    for (const std::string& k : classKeys)
        if (listed[k] == 0)
            pBroken->push_back("a class key not listed: " + k);
    if (listed[modemClass] == 0)
        pBroken->push_back("the modem class not listed");
    for (const std::set<std::string>* set : {&instances, &modems})
        for (const std::string& k : *set)
            if (opened[k] == 0) {
                pBroken->push_back("not probed: " + k);
                break;
            }
    if (deviceOpens > (usbClass ? kInstances : 0))
        pBroken->push_back(std::to_string(deviceOpens) + " enumerated devices opened");
    long infs = 0, windowsDirs = 0;
    for (size_t i = 0; i < end; ++i) {
        infs += m.ops[i].call == "GetFileAttributes";
        windowsDirs += m.ops[i].call == "GetWindowsDirectory";
    }
    if (infs > static_cast<long>(rows::kWin9xInfFiles.size()))
        pBroken->push_back("more files looked at than the INF files");
    if (windowsDirs > 2)
        pBroken->push_back("the Windows directory asked more than twice");
}

// --- Windows 2000 -------------------------------------------------------------

struct Nt5Machine {
    const char* name;
    int nStep;       // an OEM copy for every nStep-th number, from 0
    int nMatchEvery; // every nMatchEvery-th copy names the product; 0: none
    size_t cbFile;
};

const Nt5Machine kNt5Machines[] = {
    {"256 OEM copies of 64 KiB, none the product's", 1, 0, 64 * 1024},
    {"128 OEM copies of 5 KiB, every fourth the product's", 2, 4, 5 * 1024},
};

inline std::string OemPath(const sim::Machine& m, int n)
{
    return m.windowsDir + "\\inf\\oem" + std::to_string(n) + ".inf";
}

inline void BuildNt5(sim::Machine& m, const Nt5Machine& w)
{
    win2000::SeedWindows2000(m);
    int copy = 0;
    for (int n = 0; n < kInstances; n += w.nStep, ++copy) {
        std::string text = InfLikeText(w.cbFile, 1000u + static_cast<unsigned>(n));
        if (w.nMatchEvery && copy % w.nMatchEvery == 0)
            text.replace(w.cbFile / 2, 25, "Desc=\"KR420-BDX USB Port\"");
        m.AddFile(OemPath(m, n), text);
    }
}

// What one DetectOnNt5 promises on a Windows 2000 machine: the OEM copies,
// their memory and the product's own two INF files alone; each OEM name of
// the numbered scan opened once and no other file; each copy that opens
// sized at most once, read once, tested as UTF-16 at most once, closed; the
// Windows directory asked once, at most two files looked at. Appends each
// broken promise to *pBroken. The memory each copy takes is the caller's to
// check.
inline void CheckNt5Promises(const sim::Machine& m, std::vector<std::string>* pBroken)
{
    static const std::set<std::string> calls = {"GetWindowsDirectory",
                                                "OpenFileForRead",
                                                "GetFileSize",
                                                "Alloc",
                                                "ReadFile",
                                                "IsTextUnicode",
                                                "Free",
                                                "CloseFile",
                                                "GetFileAttributes"};
    std::map<std::string, int> opened;  // folded path: opens
    std::map<std::string, int> perFile; // call: count while the current file is open
    std::string current;                // the file open now, "" when none
    for (const sim::Op& op : m.ops) {
        if (!calls.count(op.call)) {
            pBroken->push_back(op.call + " is no part of detection");
        } else if (op.call == "OpenFileForRead") {
            if (++opened[sim::Fold(op.path)] == 2)
                pBroken->push_back("opened twice: " + op.path);
            if (!current.empty())
                pBroken->push_back(op.path + " opened while " + current + " is");
            if (op.result != 0)
                current = op.path;
            perFile.clear();
        } else if (op.call == "CloseFile") {
            if (perFile["ReadFile"] != 1)
                pBroken->push_back(current + " read " + std::to_string(perFile["ReadFile"]) +
                                   " times");
            current.clear();
        } else if (!current.empty() && ++perFile[op.call] == 2 &&
                   (op.call == "GetFileSize" || op.call == "ReadFile" ||
                    op.call == "IsTextUnicode")) {
            pBroken->push_back(op.call + " twice on " + current);
        }
    }
    if (!current.empty() || m.OpenFileHandles() != 0)
        pBroken->push_back("a file left open");
    for (int n = 0; n < kInstances; ++n)
        if (opened[sim::Fold(OemPath(m, n))] == 0) {
            pBroken->push_back("not tried: " + OemPath(m, n));
            break;
        }
    if (opened.size() != static_cast<size_t>(kInstances))
        pBroken->push_back(std::to_string(opened.size()) + " files opened, not the " +
                           std::to_string(kInstances) + " OEM names");
    OpCounts c = CountOps(m);
    if (c["GetWindowsDirectory"] != 1)
        pBroken->push_back("the Windows directory asked " +
                           std::to_string(c["GetWindowsDirectory"]) + " times");
    if (c["GetFileAttributes"] > 2)
        pBroken->push_back("more files looked at than the product's two INF files");
}

// "within its bounds", or the promises broken, one a line.
inline std::string Verdict(const std::vector<std::string>& broken)
{
    if (broken.empty())
        return "within its bounds";
    std::string s;
    for (const std::string& b : broken)
        s += "\n      BROKEN: " + b;
    return s;
}

// Runs one detection alone on a machine built for it and holds the host
// calls it made against its promises. *pReport tells the counts and any
// promise broken.
inline bool DetectOnWin9xWithinBounds(sim::Machine& m, const Win98Machine& w, std::string* pReport)
{
    BuildWin98(m, w);
    CRemovalPlan inst;
    {
        sim::Scope scope(m);
        m.ClearRecord();
        inst.DetectOnWin9x();
    }
    std::vector<std::string> broken;
    CheckWin98Promises(m, &broken);
    *pReport = Render(CountOps(m)) + ": " + Verdict(broken);
    return broken.empty();
}

// m must be installed (sim::Scope) for as long as inst lives: the paths of
// inst's list are m's memory.
inline bool DetectOnNt5WithinBounds(sim::Machine& m, CRemovalPlan& inst, const Nt5Machine& w,
                                    DetectionVerdict* pVerdict, std::string* pReport)
{
    BuildNt5(m, w);
    m.ClearRecord();
    *pVerdict = inst.DetectOnNt5();
    std::vector<std::string> broken;
    CheckNt5Promises(m, &broken);
    *pReport = Render(CountOps(m)) + ": " + Verdict(broken);
    return broken.empty();
}

} // namespace perf
