#!/usr/bin/env python3
"""Checks the HRT plug-in's shipped HRTAnanlysis.ini: the eight language sections, each with
exactly the 34 text keys spelt as the plug-in reads them (CString_Mean, CString_Max and
CString_Min next to the Cstring_... keys), every value present and at most 99 characters.
Usage: check-shipped-texts.py [path to HRTAnanlysis.ini]"""
import os
import sys

KEYS = ["IDOK", "Cstring_NoFile", "Cstring_NotSupport", "Cstring_WindowTitle", "Cstring_ComboBoxYes",
        "Cstring_ComboBoxNo", "CString_Mean", "CString_Max", "CString_Min", "Cstring_HRTResult",
        "Cstring_RiskIndex", "Cstring_AvgHR", "Cstring_MyocardialInfarction", "Cstring_LVEF",
        "Cstring_HRTReport", "Cstring_Name", "Cstring_Sex", "Cstring_Male", "Cstring_Female", "Cstring_Age",
        "Cstring_RecordNum", "Cstring_CheckTime", "Cstring_HospitalNum", "Cstring_ClinicalNum",
        "Cstring_ApplySection", "Cstring_BedNum", "Cstring_PrintTime", "Cstring_Note", "Cstring_RRInterval",
        "Cstring_RRIntervalSeriesNumber", "Cstring_SingleMode", "Cstring_MeanMode", "Cstring_PrintView",
        "Cstring_Print"]
LANGUAGES = ["Chinese", "English", "German", "Italian", "Polish", "Russian", "Portuguese", "Czech"]


def check(path):
    problems = []
    sections = {}
    current = None
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.strip()
            if not line or line.startswith(";"):
                continue
            if line.startswith("[") and line.endswith("]"):
                current = line[1:-1]
                if current in sections:
                    problems.append("line %d: section [%s] twice" % (number, current))
                sections[current] = {}
                continue
            if current is None or "=" not in line:
                problems.append("line %d: not a key of a section: %s" % (number, line))
                continue
            key, value = (part.strip() for part in line.split("=", 1))
            if key in sections[current]:
                problems.append("line %d: [%s] %s twice" % (number, current, key))
            sections[current][key] = value
    if sorted(sections) != sorted(LANGUAGES):
        problems.append("sections %s, expected %s" % (sorted(sections), sorted(LANGUAGES)))
    for language, texts in sections.items():
        for key in KEYS:
            if key not in texts:
                problems.append("[%s] lacks %s" % (language, key))
            elif not texts[key]:
                problems.append("[%s] %s is empty" % (language, key))
            elif len(texts[key]) > 99:
                problems.append("[%s] %s has %d characters" % (language, key, len(texts[key])))
        for key in texts:
            if key not in KEYS:
                problems.append("[%s] has the unknown key %s" % (language, key))
    return problems


if __name__ == "__main__":
    path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "shipped", "HRTAnanlysis.ini")
    problems = check(path)
    for p in problems:
        print(p)
    if problems:
        sys.exit(1)
    print("%s: %d sections of %d keys" % (path, len(LANGUAGES), len(KEYS)))
