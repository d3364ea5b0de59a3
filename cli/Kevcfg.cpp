#include "cli/Kevcfg.h"

#include "config/ConfigFile.h"
#include "config/ConfigReport.h"
#include "config/NewConfiguration.h"
#include "config/Product.h"
#include "link/PortList.h"
#include "base/UserError.h"

#include <cstdio>
#include <map>
#include <ostream>

namespace kev::cli {

namespace {

const char* const ProgramUsage =
    "Использование: kevcfg КОМАНДА [ПАРАМЕТРЫ]\n"
    "Конфигурации панелей КЕВ-07 и КЕВ-09 без окна программы.\n"
    "\n"
    "Команды:\n"
    "  new --output FILE     записать новую конфигурацию в файл\n"
    "  check FILE            проверить файл конфигурации\n"
    "  show FILE [--json]    показать все поля конфигурации\n"
    "  ports                 перечислить порты, которые предлагает программа\n"
    "\n"
    "kevcfg КОМАНДА --help описывает команду.\n"
    "Код завершения: 0 успех, 1 ошибка (сообщение в stderr), 2 неверный вызов.\n";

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
    {"ports", "Использование: kevcfg ports\n"
              "Выводит по одному в строке имена портов, которые программа предлагает в списке\n"
              "\"COM-порт\": последовательные порты машины и порты работающих имитаторов панели.\n"},
};

struct Args {
    std::string command;
    std::vector<std::string> positional;
    std::map<std::string, std::string> options; // --name value, or "" for a flag
    bool help = false;
};

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Options each command accepts, and whether they take a value.
const std::map<std::string, std::map<std::string, bool>> KnownOptions{
    {"new", {{"--output", true}}},
    {"check", {}},
    {"show", {{"--json", false}}},
    {"ports", {}},
};

Args Parse(const std::vector<std::string>& args) {
    Args a;
    if (args.empty())
        throw UsageError("не указана команда");
    a.command = args[0];
    if (a.command == "--help" || a.command == "-h") {
        a.help = true;
        a.command.clear();
        return a;
    }
    const auto known = KnownOptions.find(a.command);
    if (known == KnownOptions.end())
        throw UsageError("неизвестная команда «" + a.command + "»");
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            a.help = true;
        } else if (arg.rfind("--", 0) == 0) {
            const auto option = known->second.find(arg);
            if (option == known->second.end())
                throw UsageError("неизвестный параметр «" + arg + "»");
            if (option->second) {
                if (i + 1 >= args.size())
                    throw UsageError("параметру «" + arg + "» нужно значение");
                a.options[arg] = args[++i];
            } else {
                a.options[arg] = "";
            }
        } else {
            a.positional.push_back(arg);
        }
    }
    return a;
}

void Need(const Args& a, std::size_t files) {
    if (a.positional.size() != files)
        throw UsageError(files == 0 ? "лишний аргумент «" + a.positional.front() + "»"
                                    : "нужен один файл");
}

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        default:
            if (c < 0x20) {
                char esc[8];
                std::snprintf(esc, sizeof esc, "\\u%04x", c);
                out += esc;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

void PrintReport(const std::vector<ReportField>& fields, bool json, std::ostream& out) {
    if (!json) {
        std::string page;
        for (const ReportField& f : fields) {
            if (f.page != page) {
                out << (page.empty() ? "" : "\n") << "[" << f.page << "]\n";
                page = f.page;
            }
            out << f.name << ": " << f.value << "\n";
        }
        return;
    }
    // Pages in their order, each an object of its fields in their order.
    out << "{";
    std::string page;
    for (const ReportField& f : fields) {
        if (f.page != page) {
            out << (page.empty() ? "\n  " : "\n  },\n  ") << JsonString(f.page) << ": {";
            page = f.page;
        } else {
            out << ",";
        }
        out << "\n    " << JsonString(f.name) << ": " << JsonString(f.value);
    }
    out << (page.empty() ? "}\n" : "\n  }\n}\n");
}

// Reads FILE as the window opens it; an importable file is read without asking.
file::OpenedFile OpenForReading(const std::string& path) {
    return file::ReadConfigFile(path, [] { return true; });
}

int New(const Args& a) {
    Need(a, 0);
    const auto output = a.options.find("--output");
    if (output == a.options.end() || output->second.empty())
        throw UsageError("нужен параметр --output FILE");
    Workspace ws;
    NewConfiguration(ws);
    file::SaveConfiguration(ws, output->second);
    return ExitOk;
}

int Check(const Args& a, std::ostream& out) {
    Need(a, 1);
    if (OpenForReading(a.positional[0]).imported)
        out << a.positional[0] << ": файл версии 1.60, программа импортирует его\n";
    return ExitOk;
}

int Show(const Args& a, std::ostream& out) {
    Need(a, 1);
    const file::OpenedFile opened = OpenForReading(a.positional[0]);
    PrintReport(DescribeConfiguration(opened.image, opened.family), a.options.count("--json") > 0,
                out);
    return ExitOk;
}

int Ports(const Args& a, std::ostream& out) {
    Need(a, 0);
    for (const std::string& name : SerialPortNames())
        out << name << "\n";
    return ExitOk;
}

} // namespace

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Args a;
    try {
        a = Parse(args);
    } catch (const UsageError& e) {
        err << "kevcfg: " << e.what() << "\n\n" << ProgramUsage;
        return ExitUsage;
    }
    if (a.help) {
        out << (a.command.empty() ? ProgramUsage : CommandUsage.at(a.command));
        return ExitOk;
    }
    try {
        if (a.command == "new")
            return New(a);
        if (a.command == "check")
            return Check(a, out);
        if (a.command == "ports")
            return Ports(a, out);
        return Show(a, out);
    } catch (const UsageError& e) {
        err << "kevcfg " << a.command << ": " << e.what() << "\n\n" << CommandUsage.at(a.command);
        return ExitUsage;
    } catch (const SilentAbort&) {
        return ExitFailed;
    } catch (const std::exception& e) {
        err << WithFullStop(e.what()) << "\n";
        return ExitFailed;
    }
}

} // namespace kev::cli
