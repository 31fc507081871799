#include "parse_error_text.h"

#include <string_view>
#include <vector>

namespace tarvo::cli {
namespace {

// The option the error is about. The parser puts the option's name into its
// message and says nothing else of it, so the option is the one whose name
// the message holds (the longest such name, so "--output" wins over "-o").
const CLI::Option* OptionNamedIn(const CLI::App& app, std::string_view message) {
    const CLI::Option* found = nullptr;
    std::size_t foundLength = 0;
    for (const CLI::Option* option : app.get_options()) {
        const std::string name = option->get_name();
        if (!name.empty() && name.size() > foundLength &&
            message.find(name) != std::string_view::npos) {
            found = option;
            foundLength = name.size();
        }
    }
    return found;
}

std::string Joined(const std::vector<std::string>& texts) {
    std::string out;
    for (const std::string& text : texts) {
        out += (out.empty() ? "" : " ") + text;
    }
    return out;
}

std::string ValueInvalid(const CLI::Option* option) {
    if (option == nullptr) {
        return "命令行中有无效的值";
    }
    const std::string value = Joined(option->results());
    return "选项 " + option->get_name() + " 的值" + (value.empty() ? "" : "“" + value + "”") +
           "无效";
}

std::string Unexpected(const std::vector<std::string>& arguments) {
    std::vector<std::string> options, others;
    for (const std::string& argument : arguments) {
        (argument.size() > 1 && argument[0] == '-' ? options : others).push_back(argument);
    }
    std::string text;
    if (!options.empty()) {
        text = "未知的选项：" + Joined(options);
    }
    if (!others.empty()) {
        text += (text.empty() ? "" : "；") + std::string("多余的参数：") + Joined(others);
    }
    return text.empty() ? "命令行中有多余的参数" : text;
}

}  // namespace

std::string ParseErrorText(const CLI::App& app, const CLI::ParseError& error) {
    const std::string_view message = error.what();
    if (dynamic_cast<const CLI::RequiredError*>(&error) != nullptr) {
        for (const CLI::Option* option : app.get_options()) {
            if (option->get_required() && option->count() == 0) {
                return "缺少必需的参数 " + option->get_name() + "（" + option->get_description() +
                       "）";
            }
        }
        return "缺少必需的参数";
    }
    if (dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr) {
        return Unexpected(app.remaining());
    }
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr) {
        const CLI::Option* option = OptionNamedIn(app, message);
        if (option == nullptr) {
            return "命令行中有选项的值个数不对";
        }
        // Missing its value, or given more values than it takes.
        return option->count() == 0 ? "选项 " + option->get_name() + " 缺少值"
                                    : "选项 " + option->get_name() + " 只能给出一个值";
    }
    if (dynamic_cast<const CLI::ConversionError*>(&error) != nullptr ||
        dynamic_cast<const CLI::ValidationError*>(&error) != nullptr) {
        return ValueInvalid(OptionNamedIn(app, message));
    }
    return "命令行有误";
}

}  // namespace tarvo::cli
