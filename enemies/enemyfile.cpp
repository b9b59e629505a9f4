/*
 * Reads an enemy's object file while a data-file scope names that file for any errors, and prints
 * one console line for an enemy left without a definition.
 */
#include "enemyfile.h"

#include "console.h"
#include "dataerror.h"
#include "objectdefinition.h"

bool LoadEnemyFile(CGameObject& enemy, const char* fileName)
{
    if (fileName == nullptr)
        return false;
    CDataFileScope scope(fileName);
    return LoadObjectFile(enemy, fileName);
}

void ReportUnreadEnemy(const char* fileName, const char* blockName, const char* without)
{
    if (g_pConsole != nullptr)
        g_pConsole->Print("%s: no readable \"%s\" block; %s", fileName != nullptr ? fileName : "(no file)",
                          blockName, without);
}
