// The machines on which the host work of both detections is counted, and the
// counts their algorithms imply. Every registry probe is one open and, when
// the key exists, one query and one close; every OEM copy is opened once and,
// when it opens, sized, given one buffer, read once, tested once, released
// and closed. Nothing is probed twice.
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "detect/installation.h"
#include "tests/perf/inf_text.h"
#include "tests/sim/sim_machine.h"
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

inline bool SameCounts(const OpCounts& a, const OpCounts& b)
{
    OpCounts x, y;
    for (const auto& e : a)
        if (e.second)
            x.insert(e);
    for (const auto& e : b)
        if (e.second)
            y.insert(e);
    return x == y;
}

inline std::string Numbered(const char* cls, int k)
{
    char number[16];
    std::snprintf(number, sizeof(number), "%04d", k);
    return std::string("System\\CurrentControlSet\\Services\\Class\\") + cls + "\\" + number;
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
        std::string usb = Numbered("Usb", k);
        if (w.bProduct) {
            m.SetString(usb, "DriverDesc", rows::kProductDesc);
            m.SetString(usb, "DeviceKey", devKey);
            m.SetString(std::string(rows::kUsbEnum) + "\\" + devKey, "Device", "VRKUSB");
            m.SetString(Numbered("Wdm", k), "MatchingDeviceId", rows::kHardwareId);
            m.SetString(Numbered("WDMMODEM", k), "MatchingDeviceId", "MDM\\VID_0D5A&PID_0213");
            m.SetString(Numbered("Modem", k), "MatchingDeviceId", "WDM_MODEM\\VKQ9901");
        } else {
            m.SetString(usb, "DriverDesc", "USB Composite Device");
            m.SetString(usb, "DeviceKey", devKey);
            m.SetString(Numbered("Wdm", k), "MatchingDeviceId", "USB\\VID_046D&PID_C016");
            m.SetString(Numbered("WDMMODEM", k), "MatchingDeviceId", "MDM\\VID_0572&PID_1300");
            m.SetString(Numbered("Modem", k), "MatchingDeviceId", "WDM_MODEM\\OTHER01");
        }
    }
}

// DetectOnWin9x opens the USB, WDM and WDM modem class keys once each; for
// each class that is there and each k, it probes the instance (3 probes a k,
// one open and one query each); a USB instance that names the product gives
// its DeviceKey in the same open (1 more query), and the device's Device
// value is probed (1 more open and query) until one device is on the VRKUSB
// stack: on this machine the first. The modem class is not its to probe. A
// found product (verdict 0x01) costs one Windows directory and the four INF
// files; nothing found costs one Windows directory and F1.
inline OpCounts ExpectedWin98(const Win98Machine& w, std::string* pFormula)
{
    const long device = w.bClassKeys && w.bProduct ? 1 : 0;
    long opens = w.bClassKeys ? kInstances * 3 + device : 0;
    long queries = w.bClassKeys ? kInstances * (3 + (w.bProduct ? 1 : 0)) + device : 0;
    OpCounts c;
    c["RegOpenKey"] = 3 + opens;
    c["RegQueryValue"] = queries;
    c["RegCloseKey"] = (w.bClassKeys ? 3 : 0) + opens;
    c["GetWindowsDirectory"] = 1;
    c["GetFileAttributes"] = w.bProduct ? 4 : 1;
    if (pFormula) {
        char f[420];
        std::snprintf(f, sizeof(f),
                      "RegOpenKey = 3 class keys + for classes that are there 256 x 3 + 1 for "
                      "the first device on VRKUSB = %ld; RegQueryValue = 256 x (3 + 1 per USB "
                      "instance naming the product) + 1 = %ld; RegCloseKey = opens of existing "
                      "keys = %ld; "
                      "GetWindowsDirectory 1; GetFileAttributes %s",
                      3 + opens, queries, (w.bClassKeys ? 3 : 0) + opens,
                      w.bProduct ? "4 (F3, F4, F1, F2)" : "1 (F1)");
        *pFormula = f;
    }
    return c;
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

// DetectOnNt5 asks for the Windows directory once, opens each of the 256 OEM
// names once and, for each that opens, takes its size, one buffer, one read
// and one IsTextUnicode, then frees the buffer and closes the file; each
// copy that names the product puts two paths in the list, each its own
// block of memory, held after detection; then it probes its own two INF
// files.
inline OpCounts ExpectedNt5(const Nt5Machine& w, std::string* pFormula)
{
    long present = (kInstances + w.nStep - 1) / w.nStep;
    long matches = w.nMatchEvery ? (present + w.nMatchEvery - 1) / w.nMatchEvery : 0;
    OpCounts c;
    c["GetWindowsDirectory"] = 1;
    c["OpenFileForRead"] = kInstances;
    for (const char* call : {"GetFileSize", "ReadFile", "IsTextUnicode", "Free", "CloseFile"})
        c[call] = present;
    c["Alloc"] = present + 2 * matches;
    c["GetFileAttributes"] = 2;
    if (pFormula) {
        char f[360];
        std::snprintf(f, sizeof(f),
                      "GetWindowsDirectory 1; OpenFileForRead 256; GetFileSize = ReadFile = "
                      "IsTextUnicode = Free = CloseFile = copies present = %ld; Alloc = copies "
                      "present + 2 x copies that match = %ld; GetFileAttributes 2 (N3, N4)",
                      present, present + 2 * matches);
        *pFormula = f;
    }
    return c;
}

// Runs one detection alone on a machine built for it and compares the host
// calls it made with the formula. *pReport tells the counts and the formula.
inline bool DetectOnWin9xCountsMatch(sim::Machine& m, const Win98Machine& w, std::string* pReport)
{
    BuildWin98(m, w);
    CInstallation inst;
    {
        sim::Scope scope(m);
        m.ClearRecord();
        inst.m_bWdmInstall = false;
        inst.DetectOnWin9x();
    }
    std::string formula;
    OpCounts expected = ExpectedWin98(w, &formula);
    OpCounts got = CountOps(m);
    *pReport = "counted " + Render(got) + "\n    formula " + formula;
    return SameCounts(expected, got);
}

// m must be installed (sim::Scope) for as long as inst lives: the paths of
// inst's list are m's memory.
inline bool DetectOnNt5CountsMatch(sim::Machine& m, CInstallation& inst, const Nt5Machine& w,
                                   DetectionVerdict* pVerdict, std::string* pReport)
{
    BuildNt5(m, w);
    m.ClearRecord();
    *pVerdict = inst.DetectOnNt5();
    std::string formula;
    OpCounts expected = ExpectedNt5(w, &formula);
    OpCounts got = CountOps(m);
    *pReport = "counted " + Render(got) + "\n    formula " + formula;
    return SameCounts(expected, got);
}

} // namespace perf
