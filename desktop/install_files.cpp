// dicewall-install-files: a build-time tool that makes the installed files the game draws or
// writes itself: the desktop icon, painted by the game's own painter at each size asked,
// and the time server's privacy page as a file for a web server to serve.
#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>

#include "platform/web/TimeServer.h"
#include "window/ReminderIcons.h"

namespace {
namespace fs = std::filesystem;

/// The desktop icon is the large reminder icon (a die and a coin on a board cell).
int paintIcons(const fs::path& folder, const std::string& name, const std::vector<int>& sizes) {
    for (int size : sizes) {
        const fs::path file = folder / (std::to_string(size) + "x" + std::to_string(size)) / "apps" / (name + ".png");
        std::string problem;
        if (!dw::app::paintIconFile({"large_icon", size}, file, problem)) {
            std::cerr << "dicewall-install-files: cannot paint " << file.string() << ": " << problem << "\n";
            return 1;
        }
    }
    return 0;
}

int writePrivacyPage(const fs::path& file) {
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    std::ofstream out(file, std::ios::binary);
    out << dw::web::defaultPrivacyPage();
    if (out.flush()) return 0;
    std::cerr << "dicewall-install-files: cannot write " << file.string() << "\n";
    return 1;
}
}  // namespace

// NOLINTNEXTLINE(bugprone-exception-escape): an exception nothing handles ends the program through std::terminate, which names it
int main(int argc, char** argv) {
    CLI::App cli{"dicewall-install-files: makes the icons and pages that dicewall installs"};
    cli.require_subcommand(1);
    std::string iconFolder, iconName, pageFile;
    std::vector<int> sizes;
    CLI::App& icons = *cli.add_subcommand("icons", "paint the desktop icon into FOLDER/NxN/apps/NAME.png");
    icons.add_option("folder", iconFolder, "the icon theme's folder")->required();
    icons.add_option("--name", iconName, "the icon's name")->required();
    icons.add_option("--sizes", sizes, "pixel sizes")->required()->check(CLI::Range(16, 1024));
    CLI::App& privacy = *cli.add_subcommand("privacy-page", "write the time server's built-in privacy page to FILE");
    privacy.add_option("file", pageFile, "the HTML file to write")->required();
    CLI11_PARSE(cli, argc, argv);
    if (icons.parsed()) return paintIcons(iconFolder, iconName, sizes);
    return writePrivacyPage(pageFile);
}
