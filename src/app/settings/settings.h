#pragma once

#include "settings/appconfig.h"
#include "settings/inifile.h"
#include "settings/settingsplace.h"

#include <QString>
#include <memory>
#include <type_traits>
#include <vector>

// Sections of config.ini that another part of the program keeps beside the
// ten values (recent files, resume positions): filled from the file as it
// was read at start-up, and written into it at every save.
class SettingsSection {
public:
    virtual ~SettingsSection() = default;
    virtual void read(const IniFile &file) = 0;
    virtual void write(IniFile &file) const = 0;
};

// The program's settings for one run: config.ini read once at start-up, the
// ten values it holds and the further sections other parts keep in it. The
// windows read the values here; the configuration dialog edits a copy of its
// part and hands it back; the close writes everything back.
class Settings {
public:
    explicit Settings(SettingsPlace place);

    const SettingsPlace &place() const { return m_place; }

    // Reads config.ini. A file that cannot be settings (a folder, binary data,
    // too long, unreadable) is not read: false, with the reason in
    // unreadReason(); the defaults stand and the save keeps that file whole.
    bool load();
    QString unreadReason() const { return m_unreadReason; }
    // Where that unread file is kept at the close: moved aside beside itself,
    // to the first free config.ini.unreadable[.N], or left where it is when
    // the settings are written elsewhere.
    QString keptAs() const;

    const AppConfig &values() const { return m_values; }
    void setValues(const AppConfig &values) { m_values = values; }
    // What the configuration dialog hands back; the window's part stays.
    void setChoices(const ConfigChoices &choices);

    // The section of this type, made on first use from the file as read.
    template <class Section> Section &section();

    // Writes the values and the sections into config.ini as it is now, so
    // hand edits made meanwhile stay, and every value left unchanged keeps
    // its bytes. The user's folder is made when missing. Empty when saved,
    // else what went wrong; the old file is then as it was.
    QString save();

private:
    SettingsPlace m_place;
    AppConfig m_values;
    IniFile m_read; // as read at start-up, for sections made later
    QString m_unreadReason;
    std::vector<std::unique_ptr<SettingsSection>> m_sections;
};

template <class Section> Section &Settings::section()
{
    static_assert(std::is_base_of_v<SettingsSection, Section>);
    for (const std::unique_ptr<SettingsSection> &kept : m_sections) {
        if (auto *found = dynamic_cast<Section *>(kept.get())) {
            return *found;
        }
    }
    auto made = std::make_unique<Section>();
    made->read(m_read);
    Section &result = *made;
    m_sections.push_back(std::move(made));
    return result;
}
