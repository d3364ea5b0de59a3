/*
 * Entry point of kevcfg. Run parses the arguments against KnownOptions, answers --version and
 * --help, and then Dispatch calls the command by name. Run catches every failure. It turns the
 * failure into a message on err and an exit status through ExplainFailure, unless an interruption
 * signal was recorded, in which case it reports the interruption instead. Usage texts come from
 * CommandUsage by command name. A parse error naming no command that has a usage text falls back
 * to the whole program's usage.
 */
#include "cli/Kevcfg.h"

#include "base/Interruption.h"
#include "base/UserError.h"
#include "cli/Args.h"
#include "cli/DeviceCommands.h"
#include "cli/FieldCommands.h"
#include "cli/FileCommands.h"
#include "cli/ScanCommand.h"
#ifdef KEV_HAVE_SHEET
#include "cli/SheetCommand.h"
#endif
#include "config/Product.h"

#include <map>
#include <optional>
#include <ostream>

namespace kev::cli {

namespace {

const char* const ProgramUsage =
    "Использование: kevcfg КОМАНДА [ПАРАМЕТРЫ]\n"
    "Конфигурации панелей КЕВ-07 и КЕВ-09 без окна программы.\n"
    "\n"
    "Файлы:\n"
    "  new --output FILE     записать новую конфигурацию в файл\n"
    "  check FILE            проверить файл конфигурации\n"
    "  show FILE [--json]    показать все поля конфигурации\n"
    "  get FILE KEY...       вывести значения полей по ключам\n"
    "  set FILE KEY=VALUE... [--output FILE]  изменить поля по ключам\n"
    "  sheet FILE --pdf OUT.pdf   лист конфигурации для сдачи панели, в PDF\n"
    "  ports                 перечислить порты, которые предлагает программа\n"
    "Панель (нужен --port):\n"
    "  info [--json]         тип прибора, версия ПО и плата панели\n"
    "  read --output FILE [--namur]   считать конфигурацию панели в файл\n"
    "  write FILE [--namur] [--apply] [--verify] [--dry-run [--json]]\n"
    "                        записать файл в панель\n"
    "  diff A B | diff FILE --port NAME [--json]  сравнить две конфигурации\n"
    "  apply                 применить записанную конфигурацию\n"
    "  activate --board NAME задать вариант платы панели\n"
    "  scan [--from N] [--to M] [--baud N|all] [--parity P|all]  найти панели на линии\n"
    "\n"
    "kevcfg КОМАНДА --help описывает команду, kevcfg --version (-V) выводит версию.\n"
    "Параметры пишутся \"--имя значение\" или \"--имя=значение\"; после \"--\" идут только\n"
    "файлы. Файл \"-\": стандартный ввод (или вывод для --output).\n"
    "Код завершения: 0 успех, 1 ошибка (сообщение в stderr), 2 неверный вызов,\n"
    "3 у diff и write --dry-run: конфигурации различаются.\n";

// Each device command's usage is its own call and description, followed by the shared text
// describing the link options.
std::string DeviceUsage(const std::string& call, const std::string& what) {
    return "Использование: kevcfg " + call + " --port NAME [СВЯЗЬ]\n" + what + "\n" +
           LinkOptionsUsage();
}

// CommandUsage.at is used for help and for usage errors of any parsed command, so each command in
// KnownOptions needs an entry here, or at throws std::out_of_range.
const std::map<std::string, std::string> CommandUsage{
    {"new", "Использование: kevcfg new --output FILE\n"
            "Записывает конфигурацию, которую программа содержит сразу после запуска,\n"
            "так же, как её сохраняет программа (версия 170, семейство 0).\n"},
    {"check", "Использование: kevcfg check FILE\n"
              "Проверяет файл по правилам открытия. Ничего не выводит для исправного файла,\n"
              "одну строку для файла версии 1.60, сообщение об ошибке в stderr и код 1\n"
              "для файла, который программа не откроет.\n"},
    {"show", "Использование: kevcfg show FILE [--json]\n"
             "Выводит каждое поле конфигурации с его значением, страница за страницей.\n"},
    {"get", "Использование: kevcfg get FILE KEY...\n"
            "Выводит значение каждого поля, по строке на ключ, в том виде, в каком его\n"
            "принимает set. Ключи - те же, что в JSON команды show (slave.address,\n"
            "outputs[3].type, inputs[12].namur). Неизвестный ключ: код 2.\n"},
    {"set", "Использование: kevcfg set FILE KEY=VALUE... [--output FILE]\n"
            "Меняет поля по ключам с теми же диапазонами и отказами, что и страницы, и\n"
            "сохраняет файл (или FILE из --output). Меняется всё или ничего: неизвестный\n"
            "ключ - код 2, неподходящее значение или поле только для чтения - код 1.\n"
            "Да/нет: true или false; выбор: код или текст страницы; внешний вход: 1..64\n"
            "или none; назначение входа: window:N или none; выходы входа: список 1,3.\n"},
    {"sheet", "Использование: kevcfg sheet FILE --pdf OUT.pdf\n"
              "Записывает лист конфигурации (A4, PDF): шапку, лицевую панель в цветах окон,\n"
              "окна, входы, выходы, параметры и связь. OUT.pdf \"-\": стандартный вывод.\n"},
    {"ports",
     "Использование: kevcfg ports\n"
     "Выводит по одному в строке имена портов, которые программа предлагает в списке\n"
     "\"COM-порт\": последовательные порты машины и порты работающих имитаторов панели.\n"},
    {"info", DeviceUsage("info [--json]", "Выводит те же три строки, что и команда \"Инфо\".")},
    {"read", DeviceUsage("read --output FILE [--namur]",
                         "Считывает блоки 0..6 (и 10 с --namur) в новую конфигурацию и сохраняет\n"
                         "её, как программа. При ошибке файл не создаётся и не меняется.")},
    {"write",
     DeviceUsage("write FILE [--namur] [--apply] [--verify] [--dry-run [--json]]",
                 "Записывает блоки 0..6 (и 10 с --namur) файла в панель; с --apply затем\n"
                 "применяет их. Повреждённый файл отвергается до открытия порта.\n"
                 "  --verify   затем считывает блоки и сравнивает; если панель хранит другое,\n"
                 "             перечисляет отличия в stderr, не применяет и выходит с кодом 1\n"
                 "  --dry-run  только считывает панель и выводит, что запись изменит;\n"
                 "             ничего не посылает. Код 0: отличий нет, 3: есть")},
    {"diff", "Использование: kevcfg diff A B [--json]\n"
             "       kevcfg diff FILE --port NAME [--namur] [СВЯЗЬ] [--json]\n"
             "Выводит по строке на каждое отличие конфигурации B (или FILE) от A (или от\n"
             "конфигурации панели), словами страниц. Код 0: отличий нет, 3: есть, 1: ошибка.\n\n" +
                 LinkOptionsUsage()},
    {"apply", DeviceUsage("apply", "Применяет записанную в панель конфигурацию.")},
    {"activate", DeviceUsage("activate --board NAME",
                             "Задаёт вариант платы, как кнопка \"Активировать\". NAME: 32_NORM,\n"
                             "32_WIDE, 24_WIDE, 48_WIDE, 16_WIDE, 32_RGB_WIDE или UNDEFINED.")},
    {"scan", ScanUsage},
};

// The command's own entries are already in the map, and map insert keeps an existing key, so a
// command option with a link option's name keeps the command's setting.
std::map<std::string, bool> WithLink(std::map<std::string, bool> own) {
    own.insert(LinkOptions().begin(), LinkOptions().end());
    return own;
}

// Per command, the options it accepts. The value is true for options given a value (--output FILE,
// --board NAME) and false for flags (--json, --namur). The table is built during static
// initialisation from LinkOptions() and ScanOptions(), whose function-local tables are constructed
// on their first call, so the order in which units are initialised does not matter.
const OptionTable KnownOptions{
    {"new", {{"--output", true}}},
    {"check", {}},
    {"show", {{"--json", false}}},
    {"get", {}},
    {"sheet", {{"--pdf", true}}},
    {"set", {{"--output", true}}},
    {"ports", {}},
    {"info", WithLink({{"--json", false}})},
    {"read", WithLink({{"--output", true}, {"--namur", false}})},
    {"write", WithLink({{"--namur", false},
                        {"--apply", false},
                        {"--verify", false},
                        {"--dry-run", false},
                        {"--json", false}})},
    {"diff", WithLink({{"--namur", false}, {"--json", false}})},
    {"apply", WithLink({})},
    {"activate", WithLink({{"--board", true}})},
    {"scan", ScanOptions()},
};

int Dispatch(const Args& a, std::ostream& out, std::ostream& err, const DeviceRunOptions& o) {
    // Each handler gets only the streams and options it uses; new, ports and scan take no
    // DeviceRunOptions.
    if (a.command == "new")
        return NewCommand(a, out);
    if (a.command == "check")
        return CheckCommand(a, out, o);
    if (a.command == "show")
        return ShowCommand(a, out, o);
    if (a.command == "sheet") {
#ifdef KEV_HAVE_SHEET
        return SheetCommand(a, out, o);
#else
        // Without the sheet feature the command still parses and has its usage text, but fails
        // here with exit status 1.
        throw UserError("Лист конфигурации эта сборка kevcfg не рисует");
#endif
    }
    if (a.command == "get")
        return GetCommand(a, out, o);
    if (a.command == "set")
        return SetCommand(a, out, o);
    if (a.command == "ports")
        return PortsCommand(a, out);
    if (a.command == "info")
        return InfoCommand(a, out, err, o);
    if (a.command == "read")
        return ReadCommand(a, out, err, o);
    if (a.command == "write")
        return WriteCommand(a, out, err, o);
    if (a.command == "diff")
        return DiffCommand(a, out, err, o);
    if (a.command == "apply")
        return ApplyCommand(a, err, o);
    if (a.command == "scan")
        return ScanCommand(a, out, err);
    // Any command not matched above reaches ActivateCommand; the chain has no separate case for an
    // unknown command.
    return ActivateCommand(a, err, o);
}

// The message of the failure being handled, and the exit status it gives.
int ExplainFailure(const Args& a, std::ostream& err) {
    // The bare throw rethrows the exception currently being handled, so this function works only
    // when called from inside a catch block. The more specific types are caught first.
    try {
        throw;
    } catch (const UsageError& e) {
        // a.command here is the parsed command, so CommandUsage.at finds its usage, which follows
        // the message.
        err << "kevcfg " << a.command << ": " << e.what() << "\n\n" << CommandUsage.at(a.command);
        return ExitUsage;
    } catch (const SilentAbort&) {
        // A SilentAbort gives exit status 1 with nothing printed.
        return ExitFailed;
    } catch (const UserError& e) {
        err << WithFullStop(e.what()) << "\n";
        if (!e.Detail().empty())
            err << "Причина: " << e.Detail() << "\n";
        return ExitFailed;
    } catch (const std::exception& e) {
        err << WithFullStop(e.what()) << "\n";
        return ExitFailed;
    }
}

} // namespace

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
        const DeviceRunOptions& options) {
    // a is declared before the try so the parsed arguments stay in scope for the rest of Run,
    // including ExplainFailure's usage text.
    Args a;
    try {
        // Parse errors are handled here, before a is filled, so the usage shown follows the
        // command the error names rather than a.
        a = Parse(args, KnownOptions);
    } catch (const UsageError& e) {
        const auto usage = CommandUsage.find(e.Command());
        err << "kevcfg" << (e.Command().empty() ? "" : " " + e.Command()) << ": " << e.what()
            << "\n\n"
            << (usage == CommandUsage.end() ? ProgramUsage : usage->second);
        return ExitUsage;
    }
    // --version is checked before --help, so when both are given only the version is printed.
    if (a.version) {
        out << "kevcfg " << ProgramVersion << "\n";
        return ExitOk;
    }
    if (a.help) {
        out << (a.command.empty() ? ProgramUsage : CommandUsage.at(a.command));
        return ExitOk;
    }
    // However a command ends once a stop was asked, the run says so: the
    // port is closed by then, and a read has written no file.
    const auto stopped = [&err]() -> std::optional<int> {
        // A non-zero signal number means a stop was asked for. The status is 128 plus that number,
        // the shell convention, so SIGINT (2) gives 130.
        const int signal = InterruptionSignal();
        if (signal == 0)
            return std::nullopt;
        err << "Прервано\n";
        return 128 + signal;
    };
    try {
        const int code = Dispatch(a, out, err, options);
        // A configuration written to a full disc through "-" is no success.
        if (!out.flush())
            throw UserError("Не удается записать в стандартный вывод");
        return code;
    } catch (...) {
        if (const auto code = stopped())
            return *code;
        return ExplainFailure(a, err);
    }
}

} // namespace kev::cli
