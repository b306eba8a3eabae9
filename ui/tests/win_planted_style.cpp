// A style plugin for the styles the program might ask for, planted where Qt looks for plugins.
#include <QStylePlugin>

class PlantedStyle : public QStylePlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QStyleFactoryInterface_iid FILE "win_planted_style.json")

public:
    QStyle *create(const QString &) override { return nullptr; }
};

#include "win_planted_style.moc"
