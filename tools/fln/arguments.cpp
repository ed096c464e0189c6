// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "arguments.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>
#include <optional>

namespace fln {

namespace {

// Past this a rendered view would need more memory than any screen shows.
constexpr int kMaxViewSide = 8192;

struct CommandShape {
    const char* name;
    int files;
    QStringList options;
    bool needsOutput;
};

const CommandShape kCommands[] = {
    {"segments", 1, {}, false},
    {"page", 1, {"--page"}, false},
    {"layout", 1, {"--page", "--view-width", "--view-inner"}, false},
    {"render", 1, {"--page", "--scroll", "--view-width", "--view-inner", "-o"}, true},
    {"check", 1, {}, false},
    {"resave", 2, {}, false},
    {"thumbnail", 2, {"--size"}, false},
    {"text", 1, {"--page"}, false},
    {"export", 2, {}, false},
};

std::optional<qint64> wholeNumber(const QString& text, qint64 least, qint64 most)
{
    static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9]{1,18}$"));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    const qint64 value = text.toLongLong();
    if (value < least || value > most)
        return std::nullopt;
    return value;
}

std::optional<UsageError> applyOption(Arguments& a, const QString& name, const QString& value)
{
    if (name == "--page") {
        const auto n = wholeNumber(value, std::numeric_limits<std::int32_t>::min(),
                                   std::numeric_limits<std::int32_t>::max());
        if (!n)
            return UsageError{"--page needs a whole number, not \"" + value + "\""};
        a.page = std::int32_t(*n);
        a.pageGiven = true;
    } else if (name == "--scroll") {
        // Steps of 10 rows; the bound keeps the row number far inside 64 bits.
        const auto n = wholeNumber(value, 0, qint64(1) << 50);
        if (!n)
            return UsageError{"--scroll needs a step of 0 or more, not \"" + value + "\""};
        a.scroll = *n;
    } else if (name == "--view-width") {
        bool ok = false;
        const double width = value.toDouble(&ok);
        if (!ok || !std::isfinite(width) || width < 0 || width > 1e9)
            return UsageError{"--view-width needs a width in window units, not \"" + value + "\""};
        a.measures.outerWidth = width;
    } else if (name == "--view-inner") {
        static const QRegularExpression size(QStringLiteral("^([0-9]{1,5})x([0-9]{1,5})$"));
        const auto match = size.match(value);
        const int w = match.hasMatch() ? match.captured(1).toInt() : 0;
        const int h = match.hasMatch() ? match.captured(2).toInt() : 0;
        if (w < 1 || h < 1 || w > kMaxViewSide || h > kMaxViewSide)
            return UsageError{"--view-inner needs WxH, each 1 to " + QString::number(kMaxViewSide)
                              + " pixels, not \"" + value + "\""};
        a.measures.innerWidth = w;
        a.measures.innerHeight = h;
    } else if (name == "--size") {
        const auto n = wholeNumber(value, 1, kMaxViewSide);
        if (!n)
            return UsageError{"--size needs 1 to " + QString::number(kMaxViewSide)
                              + " pixels, not \"" + value + "\""};
        a.size = int(*n);
    } else if (name == "-o") {
        if (value.isEmpty())
            return UsageError{"-o needs a file name"};
        a.output = value;
    }
    return std::nullopt;
}

}  // namespace

QString usageText()
{
    return QStringLiteral(
        "usage:\n"
        "  fln segments BOOK\n"
        "  fln page BOOK [--page N]\n"
        "  fln layout BOOK [--page N] [--view-width U] [--view-inner WxH]\n"
        "  fln render BOOK [--page N] [--scroll STEP] [--view-width U] [--view-inner WxH]"
        " -o OUT.png\n"
        "  fln check BOOK\n"
        "  fln resave BOOK OUT\n"
        "  fln thumbnail BOOK OUT.png [--size N]\n"
        "  fln text BOOK [--page N]\n"
        "  fln export BOOK OUT.epub\n"
        "  fln --version\n"
        "Page 0 is the index (the default). Defaults: --view-width 401.02 --view-inner 401x255,\n"
        "--size 256.\n"
        "Exit status: 0 done, 1 a refused book, an unwritable output or (check) problems found,\n"
        "2 a usage error.\n");
}

std::variant<Arguments, HelpWanted, VersionWanted, UsageError>
parseArguments(const QStringList& args)
{
    if (args.isEmpty())
        return UsageError{"no subcommand"};
    if (args[0] == "-h" || args[0] == "--help" || args[0] == "help")
        return HelpWanted{};
    if (args[0] == "--version" && args.size() == 1)
        return VersionWanted{};

    const CommandShape* shape = nullptr;
    for (const CommandShape& c : kCommands)
        if (args[0] == QLatin1String(c.name))
            shape = &c;
    if (!shape)
        return UsageError{"unknown subcommand \"" + args[0] + "\""};

    Arguments a;
    a.command = args[0];
    bool optionsEnded = false;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (optionsEnded || !arg.startsWith('-') || arg == "-") {
            a.files.push_back(arg);
            continue;
        }
        if (arg == "-h" || arg == "--help")
            return HelpWanted{};
        QString name = arg;
        QString value;
        bool hasValue = false;
        if (const qsizetype eq = arg.indexOf('='); arg.startsWith("--") && eq > 0) {
            name = arg.left(eq);
            value = arg.mid(eq + 1);
            hasValue = true;
        }
        if (!shape->options.contains(name))
            return UsageError{"\"" + name + "\" is no option of " + a.command};
        if (!hasValue) {
            if (i + 1 >= args.size())
                return UsageError{name + " needs a value"};
            value = args[++i];
        }
        if (auto error = applyOption(a, name, value))
            return *error;
    }
    if (a.files.size() != shape->files) {
        const QString wanted = shape->files == 1 ? "one book" : "BOOK and OUT";
        return UsageError{a.command + " takes " + wanted};
    }
    if (shape->needsOutput && a.output.isEmpty())
        return UsageError{a.command + " needs -o OUT.png"};
    return a;
}

}  // namespace fln
