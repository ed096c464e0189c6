// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "arguments.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>
#include <optional>

#include "commands.h"

namespace fln {

namespace {

// Past this a rendered view would need more memory than any screen shows.
constexpr int kMaxViewSide = 8192;

// Takes an optional sign and 1 to 18 digits, then checks the range, both ends included. Eighteen
// digits always fit in 64 bits, so the conversion cannot overflow, and a longer number is refused
// by the pattern.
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

using Applied = std::optional<QString>;  // the reason a value is refused

// An option as the parser and the usage texts both see it. apply stores the value in the arguments
// and gives no string when it accepts it; a string is the message for the user. A null value name
// makes the option a switch, which the parser then allows no value.
struct Option {
    const char* name;
    const char* value;  // what follows it in the usage; null for a switch
    const char* meaning;
    Applied (*apply)(Arguments& a, const QString& value);
    // Its value when it is not given, as the usage shows it; null when there is none.
    QString (*byDefault)(const Arguments& a);
};

// The options of all subcommands together; which of them a subcommand accepts stands in its own
// list. A name in such a list needs an entry here, since the subcommand's help uses the entry it
// looks up without testing for null.
const Option kOptions[] = {
    {"--page", "N", "the page, 0 for the index",
     [](Arguments& a, const QString& value) -> Applied {
         // The bounds are those of the 32-bit page number, so the cast below loses nothing.
         // Negative numbers pass here.
         const auto n = wholeNumber(value, std::numeric_limits<std::int32_t>::min(),
                                    std::numeric_limits<std::int32_t>::max());
         if (!n)
             return QStringLiteral("--page needs a whole number, not \"") + value
                 + QStringLiteral("\"");
         a.page = std::int32_t(*n);
         // Tells a page that was asked for from the default one, even when the numbers are the
         // same.
         a.pageGiven = true;
         return std::nullopt;
     },
     [](const Arguments& a) { return QString::number(a.page); }},
    {"--scroll", "STEP", "the scroll bar's value, in steps of 10 rows",
     [](Arguments& a, const QString& value) -> Applied {
         // The bound keeps the row number far inside 64 bits.
         const auto n = wholeNumber(value, 0, qint64(1) << 50);
         if (!n)
             return QStringLiteral("--scroll needs a step of 0 or more, not \"") + value
                 + QStringLiteral("\"");
         a.scroll = *n;
         return std::nullopt;
     },
     [](const Arguments& a) { return QString::number(a.scroll); }},
    {"--view-width", "U", "the view's outer width, in the main window's units",
     [](Arguments& a, const QString& value) -> Applied {
         bool ok = false;
         const double width = value.toDouble(&ok);
         if (!ok || !std::isfinite(width) || width < 0 || width > 1e9)
             return QStringLiteral("--view-width needs a width in window units, not \"") + value
                 + QStringLiteral("\"");
         a.measures.outerWidth = width;
         return std::nullopt;
     },
     [](const Arguments& a) { return QString::number(a.measures.outerWidth); }},
    {"--view-inner", "WxH", "the view's inner size, in pixels",
     [](Arguments& a, const QString& value) -> Applied {
         // At most five digits a side, so toInt cannot overflow before the limit is checked.
         static const QRegularExpression size(QStringLiteral("^([0-9]{1,5})x([0-9]{1,5})$"));
         const auto match = size.match(value);
         // Text of the wrong form leaves both sides at 0, so the one check below refuses it
         // together with sides out of range: "640x" and "0x480" fail as too small, "9000x10" as
         // above 8192.
         const int w = match.hasMatch() ? match.captured(1).toInt() : 0;
         const int h = match.hasMatch() ? match.captured(2).toInt() : 0;
         if (w < 1 || h < 1 || w > kMaxViewSide || h > kMaxViewSide)
             return QStringLiteral("--view-inner needs WxH, each 1 to ")
                 + QString::number(kMaxViewSide) + QStringLiteral(" pixels, not \"") + value
                 + QStringLiteral("\"");
         a.measures.innerWidth = w;
         a.measures.innerHeight = h;
         return std::nullopt;
     },
     [](const Arguments& a) {
         return QString::number(a.measures.innerWidth) + u'x'
             + QString::number(a.measures.innerHeight);
     }},
    {"--size", "N", "the longest side of the picture, in pixels",
     [](Arguments& a, const QString& value) -> Applied {
         const auto n = wholeNumber(value, 1, kMaxViewSide);
         if (!n)
             return QStringLiteral("--size needs 1 to ") + QString::number(kMaxViewSide)
                 + QStringLiteral(" pixels, not \"") + value + QStringLiteral("\"");
         a.size = int(*n);
         return std::nullopt;
     },
     [](const Arguments& a) { return QString::number(a.size); }},
    {"-o", "OUT.png", "the picture to write",
     [](Arguments& a, const QString& value) -> Applied {
         // Reached by "-o" followed by an empty argument; a missing argument is refused earlier,
         // in parseArguments.
         if (value.isEmpty())
             return QStringLiteral("-o needs a file name");
         a.output = value;
         return std::nullopt;
     },
     nullptr},
    {"--json", nullptr, "the same as JSON",
     [](Arguments& a, const QString&) -> Applied {
         a.json = true;
         return std::nullopt;
     },
     nullptr},
    {"--tag-styles", nullptr, "keep the font tags' sizes and colours, within what stays readable",
     [](Arguments& a, const QString&) -> Applied {
         a.tagStyles = true;
         return std::nullopt;
     },
     nullptr},
};

// Names are compared whole and with case. The pointer stays valid for the program's life, as the
// table is static.
const Option* findOption(const QString& name)
{
    for (const Option& o : kOptions)
        if (name == QLatin1String(o.name))
            return &o;
    return nullptr;
}

// The pointer is kept in the parsed arguments and in the help and error results, so the table
// behind subcommands() has to outlive them.
const Subcommand* findSubcommand(const QString& name)
{
    for (const Subcommand& s : subcommands())
        if (name == QLatin1String(s.name))
            return &s;
    return nullptr;
}

// Asked in addition to findOption, since an option can be known to the program and still not
// belong to this subcommand.
bool takes(const Subcommand& s, const QString& option)
{
    for (const OptionUse& use : s.options)
        if (option == QLatin1String(use.name))
            return true;
    return false;
}

// How many files the subcommand takes: at least least, and any more when several.
struct FileCount {
    qsizetype least = 0;
    bool several = false;
};

// Derives the count from the usage words, so the help and the check cannot disagree: "BOOK OUT"
// means exactly 2 files, "BOOK..." 1 or more, and no words none.
FileCount fileCount(const Subcommand& s)
{
    const QStringList words = QString::fromUtf8(s.operands).split(u' ', Qt::SkipEmptyParts);
    return {words.size(), !words.isEmpty() && words.back().endsWith(QLatin1String("..."))};
}

// The table's words for what a call writes: OUT, OUT.png, OUT.epub.
bool isOutput(const QString& word)
{
    // The prefix is a convention of the tables: a placeholder that names something written must
    // start with OUT, or its file is missing from the list of outputs.
    return word.startsWith(QLatin1String("OUT"));
}

// Brackets mark what may be left out: a required option reads "-o OUT.png", an optional one
// "[--page N]", a switch "[--json]".
QString optionUsage(const OptionUse& use)
{
    const Option* o = findOption(QLatin1String(use.name));
    QString text = QLatin1String(use.name);
    if (o && o->value)
        text += u' ' + QLatin1String(o->value);
    return use.required ? text : u'[' + text + u']';
}

QString usageLine(const Subcommand& s)
{
    QString line =
        QStringLiteral("fln ") + QLatin1String(s.name) + u' ' + QLatin1String(s.operands);
    for (const OptionUse& use : s.options)
        line += u' ' + optionUsage(use);
    return line;
}

const char kExitStatus[] =
    "Exit status: 0 done, 1 a refused book, an unwritable output or (check) problems found,\n"
    "2 a usage error.\n";

}  // namespace

QString usageText()
{
    QString text = QStringLiteral("usage:\n");
    for (const Subcommand& s : subcommands())
        text += QStringLiteral("  ") + usageLine(s) + QStringLiteral("\n      ")
            + QLatin1String(s.synopsis) + u'\n';
    text += QLatin1String("  fln SUBCOMMAND --help\n  fln --version\n");
    QStringList defaults;
    // Freshly made arguments are also what parsing starts from, so the defaults shown are the ones
    // in force.
    const Arguments a;
    // Options without a default, such as the switches and -o, are left out of the list.
    for (const Option& o : kOptions)
        if (o.byDefault)
            defaults += QLatin1String(o.name) + u' ' + o.byDefault(a);
    text += QStringLiteral("BOOK - reads the book from standard input. Page 0 is the index.\nDefaults: ")
        + defaults.join(QLatin1String(", ")) + QStringLiteral(".\n");
    return text + QLatin1String(kExitStatus);
}

QString usageText(const Subcommand& s)
{
    QString synopsis = QLatin1String(s.synopsis);
    // The synopsis is written to follow other text in the general usage, and opens a sentence
    // here. It must not be empty, as its first character is replaced.
    synopsis[0] = synopsis[0].toUpper();
    QString text =
        QStringLiteral("usage: ") + usageLine(s) + u'\n' + synopsis + QStringLiteral(".\n");
    if (!s.options.empty())
        text += QLatin1String("options:\n");
    const Arguments defaults;
    for (const OptionUse& use : s.options) {
        const Option* o = findOption(QLatin1String(use.name));
        QString named = QLatin1String(use.name);
        if (o->value)
            named += u' ' + QLatin1String(o->value);
        // Pads to a column of 18, which the longest entry, "--view-inner WxH" with 16 characters,
        // still fits. A longer one would not be cut, but would push its meaning out of line.
        text += QStringLiteral("  ") + named.leftJustified(18) + u' ' + QLatin1String(o->meaning);
        if (o->byDefault)
            text += QStringLiteral(" (default ") + o->byDefault(defaults) + u')';
        text += u'\n';
    }
    return text + QLatin1String(kExitStatus);
}

// The first argument settles the subcommand or a general request. The rest is then read left to
// right, and the first fault ends it. File counts and required options are checked only after the
// loop, because files and options may come in any order.
std::variant<Arguments, HelpWanted, VersionWanted, UsageError>
parseArguments(const QStringList& args)
{
    if (args.isEmpty())
        return UsageError{QStringLiteral("no subcommand")};
    if (args[0] == QStringLiteral("-h") || args[0] == QStringLiteral("--help")
        || args[0] == QStringLiteral("help")) {
        // "help" with one known subcommand gives that one's help. An unknown name or further words
        // fall back to the general help rather than an error.
        if (args.size() == 2 && args[0] == QStringLiteral("help"))
            if (const Subcommand* s = findSubcommand(args[1]))
                return HelpWanted{s};
        return HelpWanted{};
    }
    // With anything after it, --version is no request for the version and ends as an unknown
    // subcommand below.
    if (args[0] == QStringLiteral("--version") && args.size() == 1)
        return VersionWanted{};

    const Subcommand* shape = findSubcommand(args[0]);
    if (!shape)
        return UsageError{QStringLiteral("unknown subcommand \"") + args[0] + QStringLiteral("\"")};

    Arguments a;
    a.subcommand = shape;
    a.command = args[0];
    QStringList given;
    bool optionsEnded = false;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        // Only the first "--" ends the options. It is dropped, and a second one is taken as a file
        // name.
        if (!optionsEnded && arg == QStringLiteral("--")) {
            optionsEnded = true;
            continue;
        }
        // A lone "-" stands for standard input, so it counts as a file although it starts with a
        // dash.
        if (optionsEnded || !arg.startsWith(u'-') || arg == QStringLiteral("-")) {
            a.files.push_back(arg);
            continue;
        }
        // Help wins over whatever follows it, but a fault further left has already been reported
        // by then.
        if (arg == QStringLiteral("-h") || arg == QStringLiteral("--help"))
            return HelpWanted{shape};
        QString name = arg;
        QString value;
        bool hasValue = false;
        // Splits long options at the first "=", so "--page=3" becomes "--page" and "3", and the
        // value may itself contain "=". A short option is not split: "-o=x" is looked up whole and
        // is not found.
        if (const qsizetype eq = arg.indexOf(u'=');
            arg.startsWith(QStringLiteral("--")) && eq > 0) {
            name = arg.left(eq);
            value = arg.mid(eq + 1);
            hasValue = true;
        }
        const Option* option = findOption(name);
        if (!option || !takes(*shape, name))
            return UsageError{QStringLiteral("\"") + name + QStringLiteral("\" is no option of ")
                                  + a.command,
                              shape};
        // Tests whether an "=" was there, not whether the value is empty, so "--json=" is refused
        // too.
        if (!option->value && hasValue)
            return UsageError{name + QStringLiteral(" takes no value"), shape};
        if (option->value && !hasValue) {
            if (i + 1 >= args.size())
                return UsageError{name + QStringLiteral(" needs a value"), shape};
            // The next argument is taken whatever it looks like, which lets "--page -1" work.
            // Advancing i keeps it from being read again as an option or a file.
            value = args[++i];
        }
        // An option given twice simply overwrites its earlier value, so the last one counts.
        if (auto refused = option->apply(a, value))
            return UsageError{*refused, shape};
        given.push_back(name);
        if (option->value && isOutput(QLatin1String(option->value)))
            a.outputs.push_back(value);
    }
    const FileCount count = fileCount(*shape);
    // Without "..." the number must match exactly; with it, the words give only the least.
    if (a.files.size() < count.least || (!count.several && a.files.size() > count.least))
        return UsageError{a.command + QStringLiteral(" takes ") + QLatin1String(shape->operands),
                          shape};
    const QStringList operands =
        QString::fromUtf8(shape->operands).split(u' ', Qt::SkipEmptyParts);
    // Files match the usage words by position: for "BOOK OUT" the second file is recorded as an
    // output. With "..." there can be more files than words, and the extra ones are not looked at.
    for (qsizetype i = 0; i < operands.size() && i < a.files.size(); ++i)
        if (isOutput(operands[i]))
            a.outputs.push_back(a.files[i]);
    // Standard input can be read once.
    if (count.several && a.files.count(QStringLiteral("-")) > 1)
        return UsageError{QStringLiteral("standard input (-) can be only one of the books"), shape};
    // The names were stored without their "=value" part, so both ways of giving a value satisfy a
    // required option.
    for (const OptionUse& use : shape->options)
        if (use.required && !given.contains(QLatin1String(use.name)))
            return UsageError{a.command + QStringLiteral(" needs ") + optionUsage(use), shape};
    return a;
}

}  // namespace fln
