/*
 * Maps an errno value to a fixed Russian message by searching a small table in order. A code not
 * in the table gives "Системная ошибка " followed by its number, e.g. 110 gives "Системная ошибка
 * 110".
 */
#include "base/ErrorText.h"

#include <cerrno>
#include <utility>

namespace kev {

std::string ErrorText(int error) {
    // The C library's own Russian texts, for the errors a file or port meets.
    static const std::pair<int, const char*> texts[] = {
        {EPERM, "Операция не позволена"},
        {ENOENT, "Нет такого файла или каталога"},
        {EIO, "Ошибка ввода/вывода"},
        {ENXIO, "Нет такого устройства или адреса"},
        {EACCES, "Отказано в доступе"},
        {EBUSY, "Устройство или ресурс занято"},
        {EEXIST, "Файл существует"},
        {ENODEV, "Нет такого устройства"},
        {ENOTDIR, "Это не каталог"},
        {EISDIR, "Это каталог"},
        {EINVAL, "Недопустимый аргумент"},
        {EMFILE, "Слишком много открытых файлов"},
        {ENOTTY, "Неподходящий ioctl для устройства"},
        {EFBIG, "Файл слишком велик"},
        {ENOSPC, "На устройстве не осталось свободного места"},
        {EROFS, "Файловая система доступна только для чтения"},
        {ENAMETOOLONG, "Слишком длинное имя файла"},
        {ELOOP, "Слишком много уровней символьных ссылок"},
#ifdef EDQUOT
        {EDQUOT, "Превышена дисковая квота"},
#endif
    };
    // The first matching code wins; EDQUOT takes part only on platforms that define it.
    for (const auto& [code, text] : texts)
        if (code == error)
            return text;
    return "Системная ошибка " + std::to_string(error);
}

} // namespace kev
