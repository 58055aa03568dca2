#include "app/CommandLineHelp.h"

#include <QStringList>

#include <cstring>

#ifndef MIVORA_VERSION
#define MIVORA_VERSION "0"
#endif

namespace {

constexpr CommandLineOption Options[] = {
    {"", "[FILE.mvf|FILE.mvt]", "start the editor, opening FILE",
     "Starts the editor. A cover file named with the extension .mvf is opened once the "
     "welcome window has been clicked. The editor needs a display; the other commands do not.",
     nullptr},
    {"--help", "", "this text",
     "Prints the commands and their options and exits.", nullptr},
    {"--version", "", "the program's version",
     "Prints the program's name and version and exits.", nullptr},
    {"--to-json", "FILE.mvf", "the cover set as JSON",
     "Writes the cover set of FILE.mvf as JSON to standard output.", nullptr},
    {"--from-json", "FILE.json OUT.mvf", "a cover file from JSON",
     "Reads a cover set in the JSON form that --to-json writes and saves it as the cover "
     "file OUT.mvf.", nullptr},
    {"--export-pdf", "FILE.mvf OUT.pdf [options]", "the print-out as a PDF file",
     "Writes the print-out of FILE.mvf at true size to OUT.pdf, as printing would.", nullptr},
    {"--covers", "all|front-inside|front|inside|back", "which covers (default all)",
     "Which covers the PDF holds: all of them (the default), the front and inside covers, "
     "or one cover.", "--export-pdf"},
    {"--paper", "A4|Letter|...", "the paper size (default A4)",
     "The paper size by its name.", "--export-pdf"},
    {"--margins", "X[,Y]", "the left and top margins",
     "The left and top margins in the unit of --unit; one value sets both.", "--export-pdf"},
    {"--unit", "cm|in", "the unit of the margins (default cm)",
     "The unit of --margins: centimetres or inches.", "--export-pdf"},
    {"--crop-marks", "", "crop marks at the corners",
     "Adds crop marks outside the corners of each cover.", "--export-pdf"},
    {"--no-outlines", "", "leave out the cut and fold lines",
     "Leaves out the outlines for cutting and folding.", "--export-pdf"},
    {"--bleed", "MM", "pictures run MM millimetres past the edges",
     "Lets pictures that reach an edge run on past it by MM millimetres.", "--export-pdf"},
    {"--export-png", "FILE.mvf OUT.png --cover COVER [--dpi N]", "one cover as a PNG picture",
     "Writes one cover of FILE.mvf as a PNG picture.", nullptr},
    {"--export-svg", "FILE.mvf OUT.svg --cover COVER", "one cover as an SVG drawing",
     "Writes one cover of FILE.mvf as an SVG drawing.", nullptr},
    {"--cover", "front|inside|back|front-inside", "the cover to write",
     "The cover that --export-png or --export-svg writes.", "--export-png, --export-svg"},
    {"--dpi", "N", "the resolution (default 300)",
     "The resolution in pixels per inch.", "--export-png, --export-svg"},
    {"--outlines", "", "draw the cover's outline",
     "Draws the cover's cut and fold lines into the picture.", "--export-png, --export-svg"},
    {"--check", "FILE.mvf", "what would print wrong",
     "Lists what would come out wrong when FILE.mvf is printed, one line each, and exits "
     "with 1 when there is anything.", nullptr},
    {"--tracks-from", "FILE_OR_FOLDER... [--number] [--lengths]", "the wizard's track import",
     "Prints the track list the wizard would import from a CUE sheet, a playlist, audio "
     "files or a folder of them.", nullptr},
    {"--number", "", "number the tracks",
     "Puts the track number before each title.", "--tracks-from"},
    {"--lengths", "", "add the track lengths",
     "Adds each track's length after its title.", "--tracks-from"},
};

bool isCommand(const CommandLineOption &o)
{
    return o.command == nullptr;
}

QString latin(const char *s)
{
    return QString::fromLatin1(s);
}

// Roff: a leading dot or quote would start a request, a backslash an escape, and a
// hyphen must be a minus sign to be typed and searched as one.
QString roff(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        if (c == u'\\')
            out += QStringLiteral("\\e");
        else if (c == u'-')
            out += QStringLiteral("\\-");
        else
            out += c;
    }
    if (out.startsWith(u'.') || out.startsWith(u'\''))
        out.prepend(QStringLiteral("\\&"));
    return out;
}

QString roffOption(const CommandLineOption &o)
{
    QString line;
    if (*o.name)
        line = QStringLiteral("\\fB%1\\fR").arg(roff(latin(o.name)));
    if (*o.arguments)
        line += (line.isEmpty() ? QString() : QStringLiteral(" "))
                + QStringLiteral("\\fI%1\\fR").arg(roff(latin(o.arguments)));
    return line;
}

} // namespace

std::span<const CommandLineOption> CommandLineOptions()
{
    return Options;
}

QString VersionText()
{
    return QStringLiteral("mivora %1\n").arg(QLatin1String(MIVORA_VERSION));
}

QString CommandLineHelpText()
{
    QStringList commands, usage;
    for (const CommandLineOption &o : Options) {
        if (!isCommand(o))
            continue;
        QString call = QStringLiteral("mivora");
        for (const char *part : {o.name, o.arguments})
            if (*part)
                call += u' ' + latin(part);
        commands << call;
        usage << latin(o.summary);
    }
    // A call too long for the column has its summary on the next line.
    constexpr qsizetype Column = 44;
    const auto row = [](const QString &indent, const QString &call, const QString &summary) {
        if (call.size() + 2 > Column)
            return indent + call + u'\n' + QString(indent.size() + Column, u' ') + summary + u'\n';
        return indent + call.leftJustified(Column) + summary + u'\n';
    };
    QString text;
    for (qsizetype i = 0; i < commands.size(); ++i)
        text += row(i == 0 ? QStringLiteral("usage: ") : QStringLiteral("       "), commands[i], usage[i]);

    // The options of each command, under the commands that take them.
    QString current;
    for (const CommandLineOption &o : Options) {
        if (isCommand(o))
            continue;
        if (current != latin(o.command)) {
            current = latin(o.command);
            text += QStringLiteral("\nOptions of %1:\n").arg(current);
        }
        QString option = latin(o.name);
        if (*o.arguments)
            option += u' ' + latin(o.arguments);
        text += row(QStringLiteral("  "), option, latin(o.summary));
    }
    text += QStringLiteral("\nOnly the editor needs a display. A wrong call or a failure prints one line "
                           "and exits with a non-zero code.\n");
    return text;
}

QString ManualPageText(const QString &version, const QString &date)
{
    QString page;
    page += QStringLiteral(".TH MIVORA 1 \"%1\" \"Mivora %2\" \"User Commands\"\n").arg(date, version);
    page += QStringLiteral(".SH NAME\nmivora \\- design and print the inserts of a CD jewel case\n");
    page += QStringLiteral(".SH SYNOPSIS\n");
    for (const CommandLineOption &o : Options) {
        if (isCommand(o))
            page += QStringLiteral(".B mivora\n") + roffOption(o) + QStringLiteral("\n.br\n");
    }
    page += QStringLiteral(
        ".SH DESCRIPTION\n"
        "Mivora designs and prints the paper inserts of a CD jewel case: the front cover, the "
        "inside cover and the back cover with its two spines. Started without a command it "
        "opens its window; the commands below work without a display, for scripts.\n"
        ".SH COMMANDS\n");
    QString current;
    for (const CommandLineOption &o : Options) {
        if (!isCommand(o))
            continue;
        page += QStringLiteral(".TP\n") + (*o.name ? roffOption(o) : QStringLiteral("\\fIFILE\\fR"))
                + u'\n' + roff(latin(o.details)) + u'\n';
    }
    for (const CommandLineOption &o : Options) {
        if (isCommand(o))
            continue;
        if (current != latin(o.command)) {
            current = latin(o.command);
            page += QStringLiteral(".SH OPTIONS OF %1\n").arg(roff(current).replace(u',', QStringLiteral(" and")));
        }
        page += QStringLiteral(".TP\n") + roffOption(o) + u'\n' + roff(latin(o.details)) + u'\n';
    }
    page += QStringLiteral(
        ".SH EXIT STATUS\n"
        "0 on success; 1 when a file cannot be read or written, or when \\fB\\-\\-check\\fR "
        "finds something that would print wrong; 2 for a wrong call, and when the editor "
        "is started without a display.\n"
        ".SH FILES\n"
        ".TP\n\\fI~/.config/Brenik Software/Mivora.conf\\fR\n"
        "The settings.\n"
        ".TP\n\\fI~/.local/state/Mivora/\\fR\n"
        "Unsaved cover sets kept for recovery after a crash.\n"
        ".SH SEE ALSO\n"
        "The manual, in the program under Help > Contents (F1).\n");
    return page;
}
