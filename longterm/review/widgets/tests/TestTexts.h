// The language texts the control tests install (every id a distinct text).
#pragma once

#include <QString>

namespace testtexts {

// LanguageFile writes these constants under the numbers in their names, so a test can compare what
// a control shows with the very constant that went into the catalogue.
inline const QString kCaption12504 = QStringLiteral("提示");
inline const QString kWarning12620 = QStringLiteral("警告");
inline const QString kClose12621 = QStringLiteral("关闭");
inline const QString kNotNumber12629 = QStringLiteral("输入非数字，请重新输入！");
inline const QString kTooLong12631 = QStringLiteral("输入过长,请检查！");
inline const QString kEmpty12632 = QStringLiteral("输入为空!");
// The %g marks survive LanguageFile, because QString::arg replaces only numbered marks such as %2.
inline const QString kRange12633 = QStringLiteral("输入范围为：%g-%g");
inline const QString kRangeHead8062 = QStringLiteral("范围:");
inline const QString kNumberError8063 = QStringLiteral("数字错误");
// Filed under IDS4294967295, which is -1 read as an unsigned 32-bit number (2^32 - 1).
inline const QString kHeadMinus1 = QStringLiteral("输入错误");

// Each arg call binds to the literal just before it, ahead of the +, so the numbering restarts at
// %1 in the second group.
inline QString LanguageFile() {
    return QStringLiteral("[Setting]\r\nLanguage=0\r\n[String]\r\n") +
           QStringLiteral("IDS12504=%1\r\nIDS12620=%2\r\nIDS12621=%3\r\nIDS12629=%4\r\nIDS12631=%5\r\n")
               .arg(kCaption12504, kWarning12620, kClose12621, kNotNumber12629, kTooLong12631) +
           QStringLiteral("IDS12632=%1\r\nIDS12633=%2\r\nIDS8062=%3\r\nIDS8063=%4\r\nIDS4294967295=%5\r\n")
               .arg(kEmpty12632, kRange12633, kRangeHead8062, kNumberError8063, kHeadMinus1) +
           QStringLiteral("IDS213=%s 空间不足\\已用%s\\共%s\r\nIDS214=%s 已用%s\\共%s\r\n") +
           QStringLiteral("IDS13001=确定\r\nIDS13002=取消\r\nIDS13003=是\r\nIDS13004=否\r\n");
}

}  // namespace testtexts
