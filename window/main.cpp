#include "application.h"
#include "form1.h"

int main(int argc, char* argv[])
{
    quorlen::Application application(argc, argv);
    quorlen::runGuarded([&] {
        TForm1 window;
        Form1 = &window;
        window.show();
        QApplication::exec();
    });
    Form1 = nullptr;
    return 0;
}
