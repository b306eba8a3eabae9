// A platform plugin named as Qt's Windows one, planted where Qt looks for plugins.
#include <qpa/qplatformintegrationplugin.h>

class PlantedPlatform : public QPlatformIntegrationPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QPlatformIntegrationFactoryInterface_iid FILE "win_planted_platform.json")

public:
    QPlatformIntegration *create(const QString &, const QStringList &) override { return nullptr; }
};

#include "win_planted_platform.moc"
