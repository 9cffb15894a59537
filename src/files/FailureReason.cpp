/*
 * Turns error numbers and Qt device errors into the Japanese reasons shown to the user. Every file
 * failure ends in the one switch of failureReason, which takes errno values and the program's own
 * codes alike. deviceFailureReason first reduces Qt's kind of error to one of those numbers.
 */
#include "files/FailureReason.h"

#include <QFileDevice>

#include <cerrno>

QString failureReason(int errorNumber)
{
    // The program's own codes are negative and errno values are positive, so the two cannot
    // collide in one switch.
    switch (errorNumber) {
    case kReadOnlyFile: return QStringLiteral("読み取り専用のファイルです");
    case kNotRegularFile: return QStringLiteral("通常のファイルではありません");
    case kUnknownFailure: return QStringLiteral("原因不明のエラーです");
    case EACCES: return QStringLiteral("アクセスが許可されていません");
    case EPERM: return QStringLiteral("操作が許可されていません");
    case EROFS: return QStringLiteral("読み取り専用のファイルシステムです");
    case ENOSPC: return QStringLiteral("ディスクの空き容量が足りません");
    case EDQUOT: return QStringLiteral("ディスク使用量の上限(クォータ)を超えます");
    case EFBIG: return QStringLiteral("ファイルが大きすぎます");
    case ENOENT: return QStringLiteral("ファイルまたはフォルダがありません");
    case ENOTDIR: return QStringLiteral("パスの途中にフォルダでないものがあります");
    case EISDIR: return QStringLiteral("フォルダです");
    case ENAMETOOLONG: return QStringLiteral("名前が長すぎます");
    case ELOOP: return QStringLiteral("シンボリックリンクが多すぎるか、循環しています");
    case EIO: return QStringLiteral("入出力エラーが起きました");
    case EMFILE:
    case ENFILE: return QStringLiteral("開いているファイルが多すぎます");
    case ENOMEM: return QStringLiteral("メモリが足りません");
    case ETXTBSY: return QStringLiteral("実行中のプログラムのファイルです");
    case EBUSY: return QStringLiteral("使用中です");
    case EEXIST: return QStringLiteral("同じ名前のものが既にあります");
    case EXDEV: return QStringLiteral("別のファイルシステムにあります");
    case EMLINK: return QStringLiteral("リンクが多すぎます");
    case ESTALE: return QStringLiteral("ネットワーク上のファイルが無効になりました");
    case ETIMEDOUT: return QStringLiteral("時間切れになりました");
    case EAGAIN: return QStringLiteral("一時的に使用できません");
    case ENXIO:
    case ENODEV: return QStringLiteral("デバイスがありません");
    case EINVAL: return QStringLiteral("このファイルにはできない操作です");
    // A number without its own text is still shown, 95 as "エラー番号95". Zero would land here too,
    // which is why FileWrite turns it into kUnknownFailure beforehand.
    default: return QStringLiteral("エラー番号%1").arg(errorNumber);
    }
}

QString deviceFailureReason(const QIODevice& device)
{
    const auto* file = qobject_cast<const QFileDevice*>(&device);
    if (!file)
        return device.errorString();
    // Qt's error kind is coarser than errno: the four input and output kinds share the text of
    // EIO. The kinds not listed, NoError among them, give the unknown reason.
    switch (file->error()) {
    case QFileDevice::ReadError:
    case QFileDevice::WriteError:
    case QFileDevice::PositionError:
    case QFileDevice::ResizeError:
        return failureReason(EIO);
    case QFileDevice::PermissionsError:
        return failureReason(EACCES);
    default:
        return failureReason(kUnknownFailure);
    }
}
