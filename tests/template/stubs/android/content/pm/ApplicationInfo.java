package android.content.pm;

public class ApplicationInfo extends PackageItemInfo {
    public String sourceDir;
    public String publicSourceDir;
    public String dataDir;
    public ApplicationInfo() { }
}
